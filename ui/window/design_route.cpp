// Route selection on the home page and the success display.
#include "ui/window/design.h"

#include "ui/controls/route_check_box.h"
#include "ui/controls/text_label.h"
#include "ui/controls/tile.h"
#include "ui/window/design_route_choice.h"
#include "ui/window/home_page.h"
#include "ui/window/route.h"
#include "ui/window/route_arrow.h"
#include "ui/window/route_strip.h"
#include "ui/look/style.h"

#include <QTimer>

namespace Kelvaron {

// Keeps one destination and one source chosen among five check boxes, driven by a table with a row
// per box. A toggle reaches its handler, which passes its row to routeBoxChanged; that writes the
// route value, updates arrows, controls and strips, and has SelectOnlyOneInGroup uncheck the rest
// of the group. The flag isHandlingCheckChange keeps that unchecking from being taken for a click.
// homePage_ must exist before the set-up, and no box may change until the table is filled, because
// the handlers index it.
void design::setUpRouteSelection()
{
    homePage &h = *homePage_;
    connect(h.check232, &QCheckBox::toggled, this, &design::check232_CheckedChanged);
    connect(h.checkCable, &QCheckBox::toggled, this, &design::checkCable_CheckedChanged);
    connect(h.checkEthernet, &QCheckBox::toggled, this, &design::checkEthernet_CheckedChanged);
    connect(h.checkWifi, &QCheckBox::toggled, this, &design::checkWifi_CheckedChanged);
    connect(h.checkLora, &QCheckBox::toggled, this, &design::checkLora_CheckedChanged);
    // The rows below hold the addresses of these two lists, not copies, so the lists must live as
    // long as the table.
    commGroup1 = {h.checkEthernet, h.checkWifi, h.checkLora};
    commGroup2 = {h.check232, h.checkCable};

    // The Ethernet port is never both source and destination.
    routeChoices = {
        {h.checkEthernet, &commGroup1, &_to, "ETHERNET", h.ArrowtoEhernetOut, {h.arrowToWifi, h.arrowToLora},
         {h.toEthernetA, h.toEthernetB}, {h.toWiFi, h.toLoraA, h.toLoraB}, {}, {h.checkCable, h.cableBtn}},
        {h.checkWifi, &commGroup1, &_to, "WIFI", h.arrowToWifi, {h.ArrowtoEhernetOut, h.arrowToLora},
         {h.toWiFi}, {h.toEthernetA, h.toEthernetB, h.toLoraA, h.toLoraB}, {h.checkCable, h.cableBtn}, {}},
        {h.checkLora, &commGroup1, &_to, "LORA", h.arrowToLora, {h.ArrowtoEhernetOut, h.arrowToWifi},
         {h.toLoraA, h.toLoraB}, {h.toEthernetA, h.toEthernetB, h.toWiFi}, {h.checkCable, h.cableBtn}, {}},
        {h.check232, &commGroup2, &_from, "RS232", h.arrowFromrs, {h.arrowFromEthernet},
         {h.fromRsA, h.fromRsB}, {h.fromEthernetA, h.fromEthernetB}, {h.checkEthernet, h.ethernetButton}, {}},
        {h.checkCable, &commGroup2, &_from, "ETHERNET", h.arrowFromEthernet, {h.arrowFromrs},
         {h.fromEthernetA, h.fromEthernetB}, {h.fromRsA, h.fromRsB}, {}, {h.checkEthernet, h.ethernetButton}},
    };
}

// The index is the row's place in routeChoices: moving a row there without changing it here would
// apply another box's route.
void design::checkEthernet_CheckedChanged() { routeBoxChanged(routeChoices[0]); }
void design::checkWifi_CheckedChanged() { routeBoxChanged(routeChoices[1]); }
void design::checkLora_CheckedChanged() { routeBoxChanged(routeChoices[2]); }
void design::check232_CheckedChanged() { routeBoxChanged(routeChoices[3]); }
void design::checkCable_CheckedChanged() { routeBoxChanged(routeChoices[4]); }

void design::routeBoxChanged(const RouteChoice &choice)
{
    // Choosing WiFi over Ethernet unchecks checkEthernet, whose signal comes back here; without
    // this return the branch below would check it again.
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
    for (RouteArrow *arrow : choice.arrowsHidden)
        arrow->hide();
    // Choosing checkCable disables checkEthernet and ethernetButton; choosing check232 afterwards
    // enables both again, since its row lists the same two here.
    for (QWidget *control : choice.enabled)
        control->setEnabled(true);
    for (QWidget *control : choice.disabled)
        control->setEnabled(false);
    SelectOnlyOneInGroup(choice.box, *choice.group);
    for (RouteStrip *strip : choice.stripsGreen)
        strip->setColour(Style::routeOn);
    for (RouteStrip *strip : choice.stripsGrey)
        strip->setColour(Style::routeOff);
}

void design::SelectOnlyOneInGroup(QCheckBox *selected, const QList<QCheckBox *> &group)
{
    isHandlingCheckChange = true;
    // setChecked signals only on a real change and before it returns, so the nested handler calls
    // all happen while the flag is set.
    for (QCheckBox *box : group)
        box->setChecked(box == selected);
    // Left set, the flag would make routeBoxChanged ignore every later click.
    isHandlingCheckChange = false;
}

// The timer is started only when it is not running: a second success within
// the period does not lengthen the display.
void design::successShow()
{
    if (!homePage_)
        return;
    if (!homePage_->configTimer->isActive())
        homePage_->configTimer->start();
    homePage_->configL->show();
    homePage_->configL->setText("CONFIGURED!");
}

}  // namespace Kelvaron
