// SPDX-License-Identifier: MIT
#include "ui/pages/lora_settings_page.h"

#include "store/settings_store.h"
#include "ui/pages/baud_rates.h"

namespace Kelvaron {

namespace {

using enum ControlKind;
using R = LoRaConfig;

// These texts are also the stored values: the row binds by FieldRule::ListText, which saves the
// item unchanged and selects it again only on an exact match. Rewording "9.6k" would leave rows
// stored with the old text without a matching item. The integer rule would not do here, as it
// reads "9.6k" as 9.
constexpr const char* airRateItems[] = {"2.4k", "4.8k", "9.6k", "19.2k"};

// Named once here, for the rows and handlers that refer to them.
constexpr const char* gatewayAddress = "gatewayAddress";
// Bound as text, not as a number, so the channel does not go through integerRule as the port does.
// Its leave rule has loadPlace 3, after the gateway address and the port.
constexpr const char* channel = "channel";
// Last in the load step with loadPlace 4, although its row stands before the port's. Its row sets
// no value check.
constexpr const char* endPoint = "endPoint";
// Converted by integerRule on its way to the record, so "1700 udp" would be read as 1700. It is
// the one text box here with a value check, and it has loadPlace 2.
constexpr const char* port = "port";

// The transmit power, baud rate and air rate rows share rows with the visible
// boxes; they are never shown, so they never cover them. The load step
// applies the leave rules in an order of its own (loadPlace).
constexpr ControlRow controls[] = {
    {.name = "back",
     .kind = BackArrow,
     .text = ":/icons/back-arrow.svg",
     .rect = {7, 10, 76, 49},
     .anchor = Anchor::TopLeft,
     .accessibleName = "Back"},
    {"pictureBox1", Picture, ":/icons/radio-mast.svg", {417, 14, 63, 45}, Anchor::TopRight},
    {"label1", TitleLabel, "LORA CONFIG", {186, 24, 172, 31}, Anchor::Top},
    {.name = gatewayAddress,
     .kind = TextBox,
     .text = "GATEWAY ADDRESS",
     .rect = {89, 169, 411, 36},
     .anchor = Anchor::Top,
     .accessibleName = "LoRa gateway address",
     .loadPlace = 1,
     .field = bind<&R::gateway_address>(FieldRule::Text),
     .tabPlace = 2},
    {.name = "defaultgL",
     .kind = HintLabel,
     .text = "- LORA GATEWAY",
     .rect = {345, 173, 156, 23},
     .anchor = Anchor::Top,
     .hintOf = gatewayAddress},
    {.name = channel,
     .kind = TextBox,
     .text = "CHANNEL",
     .rect = {89, 243, 411, 36},
     .anchor = Anchor::Top,
     .accessibleName = "Channel",
     .loadPlace = 3,
     .field = bind<&R::channel>(FieldRule::Text),
     .tabPlace = 1},
    {.name = "channelL",
     .kind = HintLabel,
     .text = "- CHANNEL",
     .rect = {369, 249, 107, 23},
     .anchor = Anchor::Top,
     .hintOf = channel},
    {.name = endPoint,
     .kind = TextBox,
     .text = "ENDPOINT",
     .rect = {89, 330, 411, 36},
     .anchor = Anchor::Top,
     .accessibleName = "Endpoint",
     .loadPlace = 4,
     .field = bind<&R::end_point>(FieldRule::Text),
     .tabPlace = 4},
    {.name = "endpointL",
     .kind = HintLabel,
     .text = "- ENDPOINT",
     .rect = {369, 338, 114, 23},
     .anchor = Anchor::Top,
     .hintOf = endPoint},
    {.name = port,
     .kind = TextBox,
     .text = "PORT",
     .rect = {89, 395, 411, 36},
     .anchor = Anchor::Top,
     .accessibleName = "Port",
     .check = ValueCheck::Port,
     .loadPlace = 2,
     .field = bind<&R::port>(FieldRule::Integer),
     .tabPlace = 5},
    {.name = "portL_",
     .kind = HintLabel,
     .text = "- PORT",
     .rect = {374, 403, 69, 23},
     .anchor = Anchor::Top,
     .hintOf = port},
    {"label2", FieldLabel, "TX POWER", {96, 256, 133, 31}, Anchor::Top, nullptr, NeverShown},
    {.name = "dBm",
     .kind = SpinBox,
     .rect = {291, 256, 75, 30},
     .anchor = Anchor::Top,
     .flags = NeverShown,
     .maximum = 30,
     .initialValue = 20,
     .accessibleName = "Transmit power in dBm",
     .field = bind<&R::tx_power>(FieldRule::SpinValue)},
    {"label5", FieldLabel, "dBm", {383, 256, 64, 31}, Anchor::Top, nullptr, NeverShown},
    {"label4", FieldLabel, "BAUD RATE", {96, 322, 141, 31}, Anchor::Top, nullptr, NeverShown},
    {.name = "baudRate",
     .kind = DropDown,
     .rect = {291, 326, 213, 36},
     .anchor = Anchor::Top,
     .flags = NeverShown,
     .items = baudRateItems,
     .initialIndex = baudRateInitialIndex,
     .accessibleName = "Baud rate",
     .field = bind<&R::baud_rate>(FieldRule::ListDecimal)},
    {"label3", FieldLabel, "AIR RATE", {96, 412, 113, 31}, Anchor::Top, nullptr, NeverShown},
    {.name = "airRate",
     .kind = DropDown,
     .rect = {291, 413, 213, 36},
     .anchor = Anchor::Top,
     .flags = NeverShown,
     .items = airRateItems,
     .accessibleName = "Air rate",
     .field = bind<&R::air_rate>(FieldRule::ListText)},
    {.name = "saveDataBtn",
     .kind = Button,
     .text = "SAVE",
     .rect = {231, 570, 127, 42},
     .anchor = Anchor::Bottom,
     .accessibleName = "Save",
     .tabPlace = 3},
};
// The rows that are never shown are checked as well. They must keep their bindings, since those
// carry tx_power, baud_rate and air_rate between the record and the page. Their controls still
// apply their own limits: with a maximum of 30, a stored power of 45 is held as 30, the nearest
// bound.
static_assert(pageTableHolds<R, controls>());

// The status place ends at 470 + 94 = 564, just above SAVE at 570, and begins below the port box,
// which ends at 395 + 36 = 431. Its text is aligned to the bottom, so a short one sits next to the
// button. It reaches 136 past the canvas on both sides: -136 to 710 over 574. Unlike the Ethernet
// pages, this one puts the loaded line after the leave rules, so the order in the log differs.
const PageTable pageTable{
    .name = "loraSettingsPage",
    .accessibleName = "LoRa settings",
    .interfaceName = "LoRa",
    .canvas = {574, 645},
    .controls = controls,
    .loadedLine = LoadedLine::AfterLeaveRules,
    .messages = {"LoRa config loaded and UI updated.\n", "Failed to load LoRa config.\n",
                 "LoRa config saved successfully.\n", "Failed to save LoRa config.\n"},
    // Too little room below SAVE: the free band between the port box and SAVE.
    .status = {{-136, 470, 846, 94}, Anchor::Bottom, Qt::AlignHCenter | Qt::AlignBottom},
};

}  // namespace

// Gives access to the page's description without an instance; the reference stays valid as long as
// the program runs.
const PageTable& loraSettingsPage::table() { return pageTable; }

// Both functions must work on LoRaConfig, the record the rows are bound to. The save is the
// conditional one, which writes only while the stored row is still as expected. Loading waits for
// firstShown, which calls loraSettingsPage_Load.
loraSettingsPage::loraSettingsPage(QWidget* parent)
    : RecordPage(pageTable, {&loadLoRaConfigReported, &saveLoRaConfigIfUnchanged}, parent)
{
}

// The hint of this box is the row named defaultgL. The pair is tied by that row's hintOf and not
// by similar names, so the label can be renamed freely but hintOf must keep naming the box.
void loraSettingsPage::gateway_Leave() { leaveRule(hintedBox(controls, gatewayAddress)); }
void loraSettingsPage::channel_leave() { leaveRule(hintedBox(controls, channel)); }
void loraSettingsPage::endpoint_leave() { leaveRule(hintedBox(controls, endPoint)); }
// Calling these handlers one by one in row order is not the same as the load step, which goes by
// loadPlace: gateway address, port, channel, endpoint.
void loraSettingsPage::port_Leave() { leaveRule(hintedBox(controls, port)); }

}  // namespace Kelvaron
