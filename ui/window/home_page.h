// SPDX-License-Identifier: MIT
// The home page: the gateway as a box in the middle, the three destination
// tiles above it and the two source tiles below, each joined to the box by a
// line; a check box on each tile selects the route. The page shows the route
// and what became of a CONFIGURE; the window learns what the technician chose
// from its signals, and keeps the route and opens the pages.
#pragma once

#include "ui/window/route.h"

#include <QList>
#include <QWidget>

#include <vector>

class QTimer;
class QCheckBox;

namespace Kelvaron {

class RouteArrow;
class RouteStrip;
class RouteCheckBox;
class TextLabel;
class Tile;
class ActionButton;

class homePage : public QWidget {
    Q_OBJECT
public:
    explicit homePage(QWidget* parent = nullptr);

    // Checks the route's boxes as clicks would (home_page_route.cpp): the
    // page is built with no route, and the window shows the start route so.
    void showRoute(Interface source, Interface destination);

    // The gateway box's account of a CONFIGURE (home_page_answer.cpp).
    void showConfigured();  // "CONFIGURED!" for 2000 ms
    // The device's other verdicts, until the next press (no answer also until
    // a late verdict): its refusal, with its line as the tooltip, and no answer.
    void showRefusal(const QString& line);
    void showNoAnswer();
    void hideAnswer();
    // "SENDING..." once a press has lasted a moment, until it is over.
    void showSending();
    void endSending();
    // From the configuration's last byte until a verdict: grey, not a verdict.
    void showWaitingForAnswer();
    void endWaitingForAnswer();  // nothing awaits an answer any more

signals:
    // A route box was checked, by a click or by showRoute; the selection is
    // shown once the window has taken it.
    void routeChosen(Interface end);
    void settingsAsked(Interface tile);  // a tile was clicked
    void debugAsked();

private:
    void buildDestinationRow();
    void buildSourceRow();
    void buildDeviceBox();
    void buildLines();
    void connectTiles();

    // One row a route check box: what choosing it shows.
    struct RouteChoice {
        QCheckBox* box;
        Interface end;
        const QList<QCheckBox*>* group;
        RouteArrow* arrowShown;
        QList<RouteArrow*> arrowsHidden = {};
        QList<RouteStrip*> stripsGreen = {};
        QList<RouteStrip*> stripsGrey = {};
        QList<QWidget*> enabled = {};
        QList<QWidget*> disabled = {};
    };
    void setUpRouteSelection();
    void routeBoxChanged(const RouteChoice& choice);
    void SelectOnlyOneInGroup(QCheckBox* selected, const QList<QCheckBox*>& group);

    void configTimer_Tick();

    RouteCheckBox *check232, *checkCable, *checkEthernet, *checkWifi, *checkLora;
    Tile *rs232btn, *cableBtn, *ethernetButton, *wifiBtn, *loraBtn;
    ActionButton* debugButton;
    RouteStrip *fromRsA, *fromRsB, *fromEthernetA, *fromEthernetB;
    RouteStrip *toEthernetA, *toEthernetB, *toWiFi, *toLoraA, *toLoraB;
    RouteArrow *arrowFromrs, *arrowFromEthernet, *ArrowtoEhernetOut, *arrowToWifi, *arrowToLora;
    TextLabel* configL;
    QTimer* configTimer;
    TextLabel* answerL;              // the device refused, or did not answer
    QTimer* sendingTimer = nullptr;  // shows a CONFIGURE that lasts
    QWidget *panel1, *panel2, *panel3;

    QList<QCheckBox*> commGroup1;  // destinations: checkEthernet, checkWifi, checkLora
    QList<QCheckBox*> commGroup2;  // sources: check232, checkCable
    std::vector<RouteChoice> routeChoices;
    bool isHandlingCheckChange = false;
};

}  // namespace Kelvaron
