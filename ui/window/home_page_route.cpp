// SPDX-License-Identifier: MIT
// Route selection on the home page.
#include "ui/window/design.h"

#include "ui/controls/route_check_box.h"
#include "ui/controls/tile.h"
#include "ui/look/style.h"
#include "ui/window/home_page.h"
#include "ui/window/route.h"
#include "ui/window/route_arrow.h"
#include "ui/window/route_strip.h"

#include <algorithm>
#include <string_view>

namespace Kelvaron {

void design::setUpRouteSelection()
{
    homePage& h = *homePage_;
    connect(h.check232, &QCheckBox::toggled, this, &design::check232_CheckedChanged);
    connect(h.checkCable, &QCheckBox::toggled, this, &design::checkCable_CheckedChanged);
    connect(h.checkEthernet, &QCheckBox::toggled, this, &design::checkEthernet_CheckedChanged);
    connect(h.checkWifi, &QCheckBox::toggled, this, &design::checkWifi_CheckedChanged);
    connect(h.checkLora, &QCheckBox::toggled, this, &design::checkLora_CheckedChanged);
    commGroup1 = {h.checkEthernet, h.checkWifi, h.checkLora};
    commGroup2 = {h.check232, h.checkCable};

    // The Ethernet port is never both source and destination.
    routeChoices = {
        {.box = h.checkEthernet,
         .group = &commGroup1,
         .routeValue = &_to,
         .value = "ETHERNET",
         .arrowShown = h.ArrowtoEhernetOut,
         .arrowsHidden = {h.arrowToWifi, h.arrowToLora},
         .stripsGreen = {h.toEthernetA, h.toEthernetB},
         .stripsGrey = {h.toWiFi, h.toLoraA, h.toLoraB},
         .disabled = {h.checkCable, h.cableBtn}},
        {.box = h.checkWifi,
         .group = &commGroup1,
         .routeValue = &_to,
         .value = "WIFI",
         .arrowShown = h.arrowToWifi,
         .arrowsHidden = {h.ArrowtoEhernetOut, h.arrowToLora},
         .stripsGreen = {h.toWiFi},
         .stripsGrey = {h.toEthernetA, h.toEthernetB, h.toLoraA, h.toLoraB},
         .enabled = {h.checkCable, h.cableBtn}},
        {.box = h.checkLora,
         .group = &commGroup1,
         .routeValue = &_to,
         .value = "LORA",
         .arrowShown = h.arrowToLora,
         .arrowsHidden = {h.ArrowtoEhernetOut, h.arrowToWifi},
         .stripsGreen = {h.toLoraA, h.toLoraB},
         .stripsGrey = {h.toEthernetA, h.toEthernetB, h.toWiFi},
         .enabled = {h.checkCable, h.cableBtn}},
        {.box = h.check232,
         .group = &commGroup2,
         .routeValue = &_from,
         .value = "RS232",
         .arrowShown = h.arrowFromrs,
         .arrowsHidden = {h.arrowFromEthernet},
         .stripsGreen = {h.fromRsA, h.fromRsB},
         .stripsGrey = {h.fromEthernetA, h.fromEthernetB},
         .enabled = {h.checkEthernet, h.ethernetButton}},
        {.box = h.checkCable,
         .group = &commGroup2,
         .routeValue = &_from,
         .value = "ETHERNET",
         .arrowShown = h.arrowFromEthernet,
         .arrowsHidden = {h.arrowFromrs},
         .stripsGreen = {h.fromEthernetA, h.fromEthernetB},
         .stripsGrey = {h.fromRsA, h.fromRsB},
         .disabled = {h.checkEthernet, h.ethernetButton}},
    };

    // The page is built with no route; the start route is chosen as a click
    // would choose it, so the boxes, lines and arrows follow from one place.
    for (const RouteChoice& choice : routeChoices) {
        const char* start = choice.routeValue == &_from ? startSource : startDestination;
        if (std::string_view(choice.value) == start)
            choice.box->setChecked(true);
    }
}

const design::RouteChoice& design::routeChoiceOf(const QCheckBox* box) const
{
    return *std::find_if(routeChoices.begin(), routeChoices.end(),
                         [box](const RouteChoice& choice) { return choice.box == box; });
}

void design::checkEthernet_CheckedChanged() { routeBoxChanged(routeChoiceOf(homePage_->checkEthernet)); }
void design::checkWifi_CheckedChanged() { routeBoxChanged(routeChoiceOf(homePage_->checkWifi)); }
void design::checkLora_CheckedChanged() { routeBoxChanged(routeChoiceOf(homePage_->checkLora)); }
void design::check232_CheckedChanged() { routeBoxChanged(routeChoiceOf(homePage_->check232)); }
void design::checkCable_CheckedChanged() { routeBoxChanged(routeChoiceOf(homePage_->checkCable)); }

void design::routeBoxChanged(const RouteChoice& choice)
{
    if (isHandlingCheckChange)
        return;  // a change made by the exclusivity step
    if (!choice.box->isChecked()) {
        // The selected box was clicked: check it again; that change applies
        // the same selection once more, so nothing changes.
        choice.box->setChecked(true);
        return;
    }
    *choice.routeValue = choice.value;
    choice.arrowShown->show();
    for (RouteArrow* arrow : choice.arrowsHidden)
        arrow->hide();
    for (QWidget* control : choice.enabled)
        control->setEnabled(true);
    for (QWidget* control : choice.disabled)
        control->setEnabled(false);
    SelectOnlyOneInGroup(choice.box, *choice.group);
    for (RouteStrip* strip : choice.stripsGreen)
        strip->setColour(Style::routeOn);
    for (RouteStrip* strip : choice.stripsGrey)
        strip->setColour(Style::routeOff);
}

void design::SelectOnlyOneInGroup(QCheckBox* selected, const QList<QCheckBox*>& group)
{
    isHandlingCheckChange = true;
    for (QCheckBox* box : group)
        box->setChecked(box == selected);
    isHandlingCheckChange = false;
}

}  // namespace Kelvaron
