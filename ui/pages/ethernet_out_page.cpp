// SPDX-License-Identifier: MIT
#include "ui/pages/ethernet_out_page.h"

#include "store/settings_store.h"
#include "ui/pages/address_rows.h"
#include "ui/pages/ethernet_messages.h"

namespace Kelvaron {

namespace {

using enum ControlKind;
using R = EthernetOutConfig;

// Named once here, for the rows and handlers that refer to them.
constexpr const char* panel = "staticPannel";
// The endpoint and port rows have no parent, unlike the four address boxes, so they stay on the
// page when the DHCP switch hides the panel.
constexpr const char* endPoint = "endPoint";
// The row's FieldRule::Integer takes the text through integerRule, which reads "8080x" as 8080 and
// empty text as 0. ValueCheck::Port on the same row is separate from that conversion.
constexpr const char* port = "port";

// The DHCP switch swaps two things in one area: the panel of static address boxes, and the picture
// that starts hidden. Rows with parent = panel are placed from the panel's corner, so an address
// box at {29, 19} lands at x 71 + 29 = 100, y 128 + 19 = 147 on the page. Later rows lie over
// earlier ones, so each hint follows its box. tabPlace is numbered apart from the row order.
constexpr ControlRow controls[] = {
    {.name = "back",
     .kind = BackArrow,
     .text = ":/icons/back-arrow.svg",
     .rect = {22, 5, 76, 49},
     .anchor = Anchor::TopLeft,
     .accessibleName = "Back"},
    {"label1", TitleLabel, "ETHERNET OUT CONFIG", {139, 17, 282, 31}, Anchor::Top},
    {"pictureBox1", Picture, ":/icons/ethernet-plug.svg", {432, 9, 63, 45}, Anchor::TopRight},
    {"label2", TitleLabel, "DHCP", {99, 94, 79, 31}, Anchor::Top},
    {.name = "dhcpSwitch",
     .kind = Switch,
     .rect = {184, 94, 44, 26},
     .anchor = Anchor::Top,
     .accessibleName = "DHCP",
     .field = bind<&R::dhcp_enabled>(FieldRule::Switch),
     .tabPlace = 1},
    {panel, Panel, nullptr, {71, 128, 482, 307}, Anchor::Top, nullptr, HiddenBySwitch},
    addressBox<R>(Address::ipAddress, {.at = {29, 19}, .anchor = Anchor::Top, .parent = panel, .tabPlace = 3}),
    addressBox<R>(Address::subnetMask, {.at = {29, 93}, .anchor = Anchor::Top, .parent = panel, .tabPlace = 2}),
    addressBox<R>(Address::defaultGateway, {.at = {29, 175}, .anchor = Anchor::Top, .parent = panel, .tabPlace = 4}),
    addressBox<R>(Address::dns, {.at = {29, 248}, .anchor = Anchor::Top, .parent = panel, .tabPlace = 5}),
    addressHint(Address::ipAddress, {293, 26}, panel),
    addressHint(Address::subnetMask, {293, 100}, panel),
    addressHint(Address::defaultGateway, {277, 182}, panel),
    addressHint(Address::dns, {331, 251}, panel),
    // Drawn beneath the endpoint box, which overlaps its lower edge.
    {"image",
     Picture,
     ":/icons/computer-network.svg",
     {184, 230, 205, 234},
     Anchor::Top,
     nullptr,
     HiddenAtStart | ShownBySwitch},
    {.name = endPoint,
     .kind = TextBox,
     .text = "ENDPOINT",
     .rect = {101, 454, 411, 36},
     .anchor = Anchor::Top,
     .accessibleName = "Endpoint",
     .leaveNote = "LEFT!",
     .field = bind<&R::end_point>(FieldRule::Text),
     .tabPlace = 7},
    {.name = port,
     .kind = TextBox,
     .text = "PORT",
     .rect = {99, 510, 411, 36},
     .anchor = Anchor::Top,
     .accessibleName = "Port",
     .check = ValueCheck::Port,
     .field = bind<&R::port>(FieldRule::Integer),
     .tabPlace = 8},
    {.name = "endpointL",
     .kind = HintLabel,
     .text = "- ENDPOINT",
     .rect = {383, 454, 114, 23},
     .anchor = Anchor::Top,
     .hintOf = endPoint},
    {.name = "portL_",
     .kind = HintLabel,
     .text = "- PORT",
     .rect = {400, 514, 69, 23},
     .anchor = Anchor::Top,
     .hintOf = port},
    {.name = "saveDataBtn",
     .kind = Button,
     .text = "SAVE",
     .rect = {222, 630, 127, 42},
     .anchor = Anchor::Bottom,
     .accessibleName = "Save",
     .tabPlace = 6},
};
// The table is a template argument here, so it must stay constexpr. A row that breaks the table's
// rules, such as one bound to another record, stops the build.
static_assert(pageTableHolds<R, controls>());

// The status place is wider than the canvas and centred on it: it runs from -106 to 740 over a
// width of 633. Its height, 559 to 625, must stay between the port box, ending at 510 + 36 = 546,
// and SAVE at 630; move it along with either.
const PageTable pageTable{
    .name = "ethernetOutPage",
    .accessibleName = "Ethernet out settings",
    .interfaceName = "Ethernet out",
    .canvas = {633, 695},
    .controls = controls,
    .loadedLine = LoadedLine::BeforeLeaveRules,
    .messages = ethernetMessages,
    // Too little room below SAVE: the free band between the port box and SAVE.
    .status = {{-106, 559, 846, 66}, Anchor::Bottom, Qt::AlignHCenter | Qt::AlignBottom},
};

}  // namespace

// Static, so the table can be read without building a page.
const PageTable& ethernetOutPage::table() { return pageTable; }

// The two store functions go in the order load, save, and both must take an EthernetOutConfig.
// Nothing is loaded here: firstShown starts that through ethernetOutPage_Load.
ethernetOutPage::ethernetOutPage(QWidget* parent)
    : RecordPage(pageTable, {&loadEthernetOutConfigReported, &saveEthernetOutConfigIfUnchanged}, parent)
{
}

// Each handler finds its box in the table by name, so a renamed row must keep matching the name
// used here.
void ethernetOutPage::ipAddress_Leave() { leaveRule(hintedBox(controls, Address::ipAddress.box)); }
void ethernetOutPage::subnetmask_Leave() { leaveRule(hintedBox(controls, Address::subnetMask.box)); }
void ethernetOutPage::defaultgateway_Leave() { leaveRule(hintedBox(controls, Address::defaultGateway.box)); }
void ethernetOutPage::dns_Leave() { leaveRule(hintedBox(controls, Address::dns.box)); }
// The endpoint row also carries a leaveNote, which the port row does not.
void ethernetOutPage::endPoint_Leave() { leaveRule(hintedBox(controls, endPoint)); }
void ethernetOutPage::port_Leave() { leaveRule(hintedBox(controls, port)); }

}  // namespace Kelvaron
