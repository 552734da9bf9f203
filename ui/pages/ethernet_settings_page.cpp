// SPDX-License-Identifier: MIT
#include "ui/pages/ethernet_settings_page.h"

#include "store/settings_store.h"
#include "ui/pages/address_rows.h"
#include "ui/pages/ethernet_messages.h"

namespace Kelvaron {

namespace {

using enum ControlKind;
using R = EthernetInConfig;

// Named once here, for the rows and handlers that refer to them.
constexpr const char* port = "port";

// With no DHCP switch and no panel, every row is placed straight on the canvas and none is hidden.
// Each hint lies inside the right part of its box, so it must come after it: portL_ spans x 386 to
// 455 within the port box's 102 to 513.
constexpr ControlRow controls[] = {
    {.name = "back",
     .kind = BackArrow,
     .text = ":/icons/back-arrow.svg",
     .rect = {18, 12, 76, 49},
     .anchor = Anchor::TopLeft,
     .accessibleName = "Back"},
    {"label1", TitleLabel, "ETHERNET IN CONFIG", {134, 23, 256, 31}, Anchor::Top},
    {"pictureBox1", Picture, ":/icons/ethernet-plug.svg", {428, 16, 63, 45}, Anchor::TopRight},
    addressBox<R>(Address::ipAddress, {.at = {102, 175}, .anchor = Anchor::Top, .tabPlace = 2}),
    addressBox<R>(Address::subnetMask, {.at = {102, 249}, .anchor = Anchor::Top, .tabPlace = 1}),
    addressBox<R>(Address::defaultGateway, {.at = {102, 331}, .anchor = Anchor::Top, .tabPlace = 3}),
    addressBox<R>(Address::dns, {.at = {102, 413}, .anchor = Anchor::Top, .tabPlace = 4}),
    {.name = port,
     .kind = TextBox,
     .text = "PORT",
     .rect = {102, 502, 411, 36},
     .anchor = Anchor::Top,
     .accessibleName = "Port",
     .check = ValueCheck::Port,
     .field = bind<&R::port>(FieldRule::Integer),
     .tabPlace = 6},
    addressHint(Address::ipAddress, {348, 175}),
    addressHint(Address::subnetMask, {348, 249}),
    addressHint(Address::defaultGateway, {343, 331}),
    addressHint(Address::dns, {386, 413}),
    {.name = "portL_",
     .kind = HintLabel,
     .text = "- PORT",
     .rect = {386, 503, 69, 23},
     .anchor = Anchor::Top,
     .hintOf = port},
    {.name = "saveDataBtn",
     .kind = Button,
     .text = "SAVE",
     .rect = {258, 610, 127, 42},
     .anchor = Anchor::None,
     .accessibleName = "Save",
     .tabPlace = 5},
};
// Checks the rows against EthernetInConfig while compiling, so a binding copied from the Ethernet
// out page without changing R's record fails here and not at run time.
static_assert(pageTableHolds<R, controls>());

// The status place starts 6 below SAVE, which ends at 610 + 42 = 652, and its text is aligned to
// the top to stay near the button. It shares SAVE's Anchor::None; giving only one of them another
// anchor could part them. Its width reaches 98 past the canvas on both sides: -98 to 748 over 650.
const PageTable pageTable{
    .name = "ethernetSettingsPage",
    .accessibleName = "Ethernet in settings",
    .interfaceName = "Ethernet in",
    .canvas = {650, 762},
    .controls = controls,
    .loadedLine = LoadedLine::BeforeLeaveRules,
    .messages = ethernetMessages,
    // Below SAVE, as wide as the content area allows.
    .status = {{-98, 658, 846, 64}, Anchor::None, Qt::AlignHCenter | Qt::AlignTop},
};

}  // namespace

// Returns the file's own constant, the same object the constructor hands to RecordPage.
const PageTable& ethernetSettingsPage::table() { return pageTable; }

// Load comes first, then save. The save goes through only while the stored row is still the
// expected one, so a change made elsewhere is not overwritten.
ethernetSettingsPage::ethernetSettingsPage(QWidget* parent)
    : RecordPage(pageTable, {&loadEthernetInConfigReported, &saveEthernetInConfigIfUnchanged}, parent)
{
}

// Address::ipAddress.box is the name given by the shared address description, which also builds
// the row, so the two cannot drift apart.
void ethernetSettingsPage::ipAddress_Leave() { leaveRule(hintedBox(controls, Address::ipAddress.box)); }
void ethernetSettingsPage::subnetmask_Leave() { leaveRule(hintedBox(controls, Address::subnetMask.box)); }
void ethernetSettingsPage::defaultgateway_Leave() { leaveRule(hintedBox(controls, Address::defaultGateway.box)); }
void ethernetSettingsPage::dns_Leave() { leaveRule(hintedBox(controls, Address::dns.box)); }
// The port has no shared description; the local constant ties its row, its hint and this handler
// together.
void ethernetSettingsPage::port_Leave() { leaveRule(hintedBox(controls, port)); }

}  // namespace Kelvaron
