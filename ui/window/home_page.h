// SPDX-License-Identifier: MIT
// The home page: the gateway as a box in the middle, the three destination
// tiles above it and the two source tiles below, each joined to the box by a
// line; a check box on each tile selects the route. The route handlers are
// the main window's (design); the page holds the controls and the success timer.
#pragma once

#include <QWidget>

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

    RouteCheckBox *check232, *checkCable, *checkEthernet, *checkWifi, *checkLora;
    Tile *rs232btn, *cableBtn, *ethernetButton, *wifiBtn, *loraBtn;
    ActionButton* debugButton;
    RouteStrip *fromRsA, *fromRsB, *fromEthernetA, *fromEthernetB;
    RouteStrip *toEthernetA, *toEthernetB, *toWiFi, *toLoraA, *toLoraB;
    RouteArrow *arrowFromrs, *arrowFromEthernet, *ArrowtoEhernetOut, *arrowToWifi, *arrowToLora;
    TextLabel* configL;
    QTimer* configTimer;
    TextLabel* answerL;  // the device refused, or did not answer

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

    void configTimer_Tick();

private:
    void buildDestinationRow();
    void buildSourceRow();
    void buildDeviceBox();
    void buildLines();

    QWidget *panel1, *panel2, *panel3;
    QTimer* sendingTimer = nullptr;  // shows a CONFIGURE that lasts
};

}  // namespace Kelvaron
