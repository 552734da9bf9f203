// SPDX-License-Identifier: MIT
// Route selection on the home page: one source and one destination checked
// at any time, their lines green with a moving arrow.
#include "ui/window/home_page.h"

#include "ui/controls/route_check_box.h"
#include "ui/controls/tile.h"
#include "ui/look/style.h"
#include "ui/window/route_arrow.h"
#include "ui/window/route_strip.h"

namespace Kelvaron {

void homePage::setUpRouteSelection()
{
    commGroup1 = {checkEthernet, checkWifi, checkLora};
    commGroup2 = {check232, checkCable};

    // The Ethernet port is never both source and destination.
    routeChoices = {
        {.box = checkEthernet,
         .end = Interface::EthernetOut,
         .group = &commGroup1,
         .arrowShown = ArrowtoEhernetOut,
         .arrowsHidden = {arrowToWifi, arrowToLora},
         .stripsGreen = {toEthernetA, toEthernetB},
         .stripsGrey = {toWiFi, toLoraA, toLoraB},
         .disabled = {checkCable, cableBtn}},
        {.box = checkWifi,
         .end = Interface::WiFi,
         .group = &commGroup1,
         .arrowShown = arrowToWifi,
         .arrowsHidden = {ArrowtoEhernetOut, arrowToLora},
         .stripsGreen = {toWiFi},
         .stripsGrey = {toEthernetA, toEthernetB, toLoraA, toLoraB},
         .enabled = {checkCable, cableBtn}},
        {.box = checkLora,
         .end = Interface::Lora,
         .group = &commGroup1,
         .arrowShown = arrowToLora,
         .arrowsHidden = {ArrowtoEhernetOut, arrowToWifi},
         .stripsGreen = {toLoraA, toLoraB},
         .stripsGrey = {toEthernetA, toEthernetB, toWiFi},
         .enabled = {checkCable, cableBtn}},
        {.box = check232,
         .end = Interface::Rs232,
         .group = &commGroup2,
         .arrowShown = arrowFromrs,
         .arrowsHidden = {arrowFromEthernet},
         .stripsGreen = {fromRsA, fromRsB},
         .stripsGrey = {fromEthernetA, fromEthernetB},
         .enabled = {checkEthernet, ethernetButton}},
        {.box = checkCable,
         .end = Interface::EthernetIn,
         .group = &commGroup2,
         .arrowShown = arrowFromEthernet,
         .arrowsHidden = {arrowFromrs},
         .stripsGreen = {fromEthernetA, fromEthernetB},
         .stripsGrey = {fromRsA, fromRsB},
         .disabled = {checkEthernet, ethernetButton}},
    };
    // Every change of a box's checked state, by a click or by the program.
    for (const RouteChoice& choice : routeChoices)
        connect(choice.box, &QCheckBox::toggled, this, [this, &choice] { routeBoxChanged(choice); });
}

// In the table's order, as the window chose the start route before.
void homePage::showRoute(Interface source, Interface destination)
{
    for (const RouteChoice& choice : routeChoices) {
        if (choice.end == source || choice.end == destination)
            choice.box->setChecked(true);
    }
}

void homePage::routeBoxChanged(const RouteChoice& choice)
{
    if (isHandlingCheckChange)
        return;  // a change made by the exclusivity step
    if (!choice.box->isChecked()) {
        // The selected box was clicked: check it again; that change applies
        // the same selection once more, so nothing changes.
        choice.box->setChecked(true);
        return;
    }
    emit routeChosen(choice.end);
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

void homePage::SelectOnlyOneInGroup(QCheckBox* selected, const QList<QCheckBox*>& group)
{
    isHandlingCheckChange = true;
    for (QCheckBox* box : group)
        box->setChecked(box == selected);
    isHandlingCheckChange = false;
}

}  // namespace Kelvaron
