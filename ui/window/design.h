// SPDX-License-Identifier: MIT
// The main window: a borderless dark frame with a top bar (title, close box),
// the page panel `mainPanel` showing one page at a time, and a bottom bar with
// the serial port controls and CONFIGURE. It owns the serial port, the home
// and debug pages and the settings page opened last, and switches between them.
//
// Files: design.cpp (frame, pages, navigation), design_home.cpp (the home
// page's choices: the route's values, the pages it opens), design_link.cpp
// (the serial link's handlers and what the home page shows of the configure
// command).
#pragma once

#include "link/port_listing.h"
#include "ui/window/route.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Kelvaron {

class ActionButton;
class AnchorLayout;
class CloseBox;
class ConfigureCommand;
class DeviceLink;
class DropDownList;
class PortEventSource;
class PortWatcher;
class ImageButton;
class SerialPort;
class StatusDot;
class TextLabel;
class WindowDragger;
class debug;
class homePage;
struct OpenedPage;

class design : public QWidget {
    Q_OBJECT
public:
    design();
    ~design() override;

    // Called by the serial link on the window's thread.
    void updateText(const QString& text);  // appends to the debug page's text
    void successShow();                    // shows "CONFIGURED!" for 2000 ms
    // The device's other verdicts on the home page, until the next CONFIGURE
    // (no answer also until a late verdict): its refusal, with its line as
    // the tooltip, and no answer at all.
    void refusalShow(const QString& line);
    void noAnswerShow();
    // While a CONFIGURE reads the records and sends them: "SENDING..." in the
    // gateway box, once the press has lasted a moment.
    void configureBusyShow();
    void configureBusyHide();

    // Replaces the system's port listing (which never shows pseudo-terminals)
    // from the next listing on; set it before the first show.
    void setPortLister(std::function<std::vector<PortEntry>()> lister);
    void setPortLister(std::function<QStringList()> lister);  // entries that show what they open

    // Replaces the system's sources of port events (udev, the simulators'
    // announcements): the list follows `source` only; null follows nothing.
    void setPortEventSource(std::unique_ptr<PortEventSource> source);

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Frame.
    void buildTopBar();
    void buildBottomBar();

    // Navigation.
    void design_Load();
    void Back();
    void EthernetOutOnClick();
    void EthernetOnClick();
    void WifiOnClick();
    void LoraOnClick();
    void rs232OnClick();
    void DebugOnClick();
    debug* debugPageBuilt();
    void openSettingsPage(std::unique_ptr<QWidget>& member, OpenedPage opened);
    enum class Fit { OwnSize, FillPanel };
    void showInMainPanel(QWidget* page, Fit fit);

    // What the technician chose on the home page, each to the handler named
    // for its control (design_home.cpp).
    struct InterfaceHandlers {
        void (design::*routeChosen)();
        void (design::*settingsAsked)();
    };
    static InterfaceHandlers handlersOf(Interface end);
    void connectHomePage();
    void check232_CheckedChanged();
    void checkCable_CheckedChanged();
    void checkEthernet_CheckedChanged();
    void checkWifi_CheckedChanged();
    void checkLora_CheckedChanged();

    // Serial link (design_link.cpp).
    void setUpLink();
    void listPorts();
    void updatePortList();
    void fillPortList(const std::vector<PortEntry>& entries);
    void showChosenPort();
    void reloadPorts_Click();
    void comports_SelectedValueChanged();
    void configBtn_Click();
    void signalRecieved(const std::vector<std::string>& lines);

    std::unique_ptr<SerialPort> serialPort;  // the platform's (link/serial_port.h)
    DeviceLink* deviceLink;                  // on serialPort: goes before it (~design)
    ConfigureCommand* configureCommand;      // on deviceLink: goes before it
    std::function<std::vector<PortEntry>()> portLister;
    PortWatcher* portWatcher;
    bool portsListed = false;  // the first listing has run: events may update the list
    WindowDragger* dragger;

    QWidget* topBar;
    TextLabel *label5, *topLabel, *label2;
    TextLabel* closeWaitL;  // while a close waits for the saves under way
    CloseBox* closeBox;     // named "close"; a member of that name would hide QWidget::close
    QWidget* mainPanel;
    AnchorLayout* mainPanelLayout;
    ImageButton* reloadPorts;
    DropDownList* comports;
    StatusDot* conStatus;
    TextLabel* connectedL;
    ActionButton *loadData, *configBtn;

    // Pages. The home and debug pages are children of mainPanel for the
    // window's life; a settings page lives until the next opening of its kind.
    homePage* homePage_ = nullptr;
    debug* debugPage = nullptr;
    std::unique_ptr<QWidget> ethernetPage, ethernetOutPage_, wifiPage, loraPage, rs232Page;

    bool started = false;         // the first-time set-up of design_Load has run
    bool portListingDue = false;  // the debug page and the first listing, once the first frame is painted
};

}  // namespace Kelvaron
