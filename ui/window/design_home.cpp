// SPDX-License-Identifier: MIT
// What the main window does with the technician's choices on the home page:
// the route's values are the window's, and it opens the pages.
#include "ui/window/design.h"

#include "ui/window/home_page.h"
#include "ui/window/route.h"

namespace Kelvaron {

design::InterfaceHandlers design::handlersOf(Interface end)
{
    switch (end) {
    case Interface::Rs232:
        return {&design::check232_CheckedChanged, &design::rs232OnClick};
    case Interface::EthernetIn:
        return {&design::checkCable_CheckedChanged, &design::EthernetOnClick};
    case Interface::EthernetOut:
        return {&design::checkEthernet_CheckedChanged, &design::EthernetOutOnClick};
    case Interface::WiFi:
        return {&design::checkWifi_CheckedChanged, &design::WifiOnClick};
    case Interface::Lora:
        return {&design::checkLora_CheckedChanged, &design::LoraOnClick};
    }
    return {};
}

// The page is built with no route; the start route is chosen as a click
// would choose it, so the boxes, lines and arrows follow from one place.
void design::connectHomePage()
{
    connect(homePage_, &homePage::routeChosen, this, [this](Interface end) { (this->*handlersOf(end).routeChosen)(); });
    connect(homePage_, &homePage::settingsAsked, this,
            [this](Interface tile) { (this->*handlersOf(tile).settingsAsked)(); });
    connect(homePage_, &homePage::debugAsked, this, &design::DebugOnClick);
    homePage_->showRoute(startSource, startDestination);
}

void design::check232_CheckedChanged() { _from = routeValue(Interface::Rs232); }
void design::checkCable_CheckedChanged() { _from = routeValue(Interface::EthernetIn); }
void design::checkEthernet_CheckedChanged() { _to = routeValue(Interface::EthernetOut); }
void design::checkWifi_CheckedChanged() { _to = routeValue(Interface::WiFi); }
void design::checkLora_CheckedChanged() { _to = routeValue(Interface::Lora); }

}  // namespace Kelvaron
