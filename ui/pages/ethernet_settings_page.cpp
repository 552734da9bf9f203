// SPDX-License-Identifier: MIT
#include "ui/pages/ethernet_settings_page.h"

#include "store/settings_store.h"
#include "ui/pages/ethernet_messages.h"

namespace Kelvaron {

namespace {

using enum ControlKind;
using R = EthernetInConfig;

// Named once here, for the rows and handlers that refer to them.
constexpr const char* ipAddress = "ipAddress";
constexpr const char* subnetmask = "subnetmask";
constexpr const char* defaultgateway = "defaultgateway";
constexpr const char* dns = "dns";
constexpr const char* port = "port";

constexpr ControlRow controls[] = {
    {.name = "back",
     .kind = BackArrow,
     .text = ":/icons/back-arrow.svg",
     .rect = {18, 12, 76, 49},
     .anchor = Anchor::TopLeft,
     .accessibleName = "Back"},
    {"label1", TitleLabel, "ETHERNET IN CONFIG", {134, 23, 256, 31}, Anchor::Top},
    {"pictureBox1", Picture, ":/icons/ethernet-plug.svg", {428, 16, 63, 45}, Anchor::TopRight},
    {.name = ipAddress,
     .kind = TextBox,
     .text = "IP ADDRESS",
     .rect = {102, 175, 411, 36},
     .anchor = Anchor::Top,
     .accessibleName = "IP address",
     .check = ValueCheck::Ipv4,
     .field = bind<&R::ip_address>(FieldRule::Text),
     .tabPlace = 2},
    {.name = subnetmask,
     .kind = TextBox,
     .text = "SUBNET MASK",
     .rect = {102, 249, 411, 36},
     .anchor = Anchor::Top,
     .accessibleName = "Subnet mask",
     .check = ValueCheck::Ipv4,
     .field = bind<&R::subnet_mask>(FieldRule::Text),
     .tabPlace = 1},
    {.name = defaultgateway,
     .kind = TextBox,
     .text = "DEFAULT GATEWAY",
     .rect = {102, 331, 411, 36},
     .anchor = Anchor::Top,
     .accessibleName = "Default gateway",
     .check = ValueCheck::Ipv4,
     .field = bind<&R::default_gateway>(FieldRule::Text),
     .tabPlace = 3},
    {.name = dns,
     .kind = TextBox,
     .text = "DNS",
     .rect = {102, 413, 411, 36},
     .anchor = Anchor::Top,
     .accessibleName = "DNS server",
     .check = ValueCheck::Ipv4,
     .field = bind<&R::dns>(FieldRule::Text),
     .tabPlace = 4},
    {.name = port,
     .kind = TextBox,
     .text = "PORT",
     .rect = {102, 502, 411, 36},
     .anchor = Anchor::Top,
     .accessibleName = "Port",
     .check = ValueCheck::Port,
     .field = bind<&R::port>(FieldRule::Integer),
     .tabPlace = 6},
    {.name = "ipL",
     .kind = HintLabel,
     .text = "- IP ADDRESS",
     .rect = {348, 175, 122, 23},
     .anchor = Anchor::Top,
     .hintOf = ipAddress},
    {.name = "subnetL",
     .kind = HintLabel,
     .text = "- SUBNET MASK",
     .rect = {348, 249, 144, 23},
     .anchor = Anchor::Top,
     .hintOf = subnetmask},
    {.name = "defaultgL",
     .kind = HintLabel,
     .text = "- DEFAULT GATEWAY",
     .rect = {343, 331, 184, 23},
     .anchor = Anchor::Top,
     .hintOf = defaultgateway},
    {.name = "dnsL",
     .kind = HintLabel,
     .text = "- DNS",
     .rect = {386, 413, 60, 23},
     .anchor = Anchor::Top,
     .hintOf = dns},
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
static_assert(!tableProblem<R>(controls));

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

const PageTable& ethernetSettingsPage::table() { return pageTable; }

ethernetSettingsPage::ethernetSettingsPage(QWidget* parent)
    : RecordPage(pageTable, {&loadEthernetInConfigReported, &saveEthernetInConfigIfUnchanged}, parent)
{
}

void ethernetSettingsPage::ipAddress_Leave() { leaveRule(hintedBox(controls, ipAddress)); }
void ethernetSettingsPage::subnetmask_Leave() { leaveRule(hintedBox(controls, subnetmask)); }
void ethernetSettingsPage::defaultgateway_Leave() { leaveRule(hintedBox(controls, defaultgateway)); }
void ethernetSettingsPage::dns_Leave() { leaveRule(hintedBox(controls, dns)); }
void ethernetSettingsPage::port_Leave() { leaveRule(hintedBox(controls, port)); }

}  // namespace Kelvaron
