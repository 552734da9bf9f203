// SPDX-License-Identifier: MIT
#include "ui/pages/ethernet_out_page.h"

#include "store/settings_store.h"
#include "ui/pages/ethernet_messages.h"

namespace Kelvaron {

namespace {

using enum ControlKind;
using R = EthernetOutConfig;

constexpr const char* panel = "staticPannel";

constexpr ControlRow controls[] = {
    {"back", BackArrow, ":/icons/back-arrow.svg", {22, 5, 76, 49}, Anchor::TopLeft},
    {"label1", TitleLabel, "ETHERNET OUT CONFIG", {139, 17, 282, 31}, Anchor::Top},
    {"pictureBox1", Picture, ":/icons/ethernet-plug.svg", {432, 9, 63, 45}, Anchor::TopRight},
    {"label2", TitleLabel, "DHCP", {99, 94, 79, 31}, Anchor::Top},
    {"dhcpSwitch", Switch, nullptr, {184, 94, 44, 26}, Anchor::Top},
    {panel, Panel, nullptr, {71, 128, 482, 307}, Anchor::Top},
    {"ipAddress", TextBox, "IP ADDRESS", {29, 19, 411, 36}, Anchor::Top, panel},
    {"subnetmask", TextBox, "SUBNET MASK", {29, 93, 411, 36}, Anchor::Top, panel},
    {"defaultgateway", TextBox, "DEFAULT GATEWAY", {29, 175, 411, 36}, Anchor::Top, panel},
    {"dns", TextBox, "DNS", {29, 248, 411, 36}, Anchor::Top, panel},
    {"ipL", HintLabel, "- IP ADDRESS", {293, 26, 122, 23}, Anchor::Top, panel},
    {"subnetL", HintLabel, "- SUBNET MASK", {293, 100, 144, 23}, Anchor::Top, panel},
    {"defaultgL", HintLabel, "- DEFAULT GATEWAY", {277, 182, 184, 23}, Anchor::Top, panel},
    {"dnsL", HintLabel, "- DNS", {331, 251, 60, 23}, Anchor::Top, panel},
    // Drawn beneath the endpoint box, which overlaps its lower edge.
    {"image", Picture, ":/icons/computer-network.svg", {184, 230, 205, 234}, Anchor::Top, nullptr, HiddenAtStart},
    {"endPoint", TextBox, "ENDPOINT", {101, 454, 411, 36}, Anchor::Top},
    {"port", TextBox, "PORT", {99, 510, 411, 36}, Anchor::Top},
    {"endpointL", HintLabel, "- ENDPOINT", {383, 454, 114, 23}, Anchor::Top},
    {"portL_", HintLabel, "- PORT", {400, 514, 69, 23}, Anchor::Top},
    {"saveDataBtn", Button, "SAVE", {222, 630, 127, 42}, Anchor::Bottom},
};

constexpr const char* tabOrder[] = {"dhcpSwitch", "subnetmask",  "ipAddress", "defaultgateway",
                                    "dns",        "saveDataBtn", "endPoint",  "port"};

constexpr LeaveRow leaveRules[] = {
    {"ipAddress", "ipL"}, {"subnetmask", "subnetL"},          {"defaultgateway", "defaultgL"},
    {"dns", "dnsL"},      {"endPoint", "endpointL", "LEFT!"}, {"port", "portL_"},
};

constexpr const char* loadLeaveOrder[] = {"ipAddress", "subnetmask", "defaultgateway", "dns", "endPoint", "port"};

constexpr SwitchRule switchRule{"dhcpSwitch", panel, "image"};

const PageTable table{
    .name = "ethernetOutPage",
    .accessibleName = "Ethernet out settings",
    .interfaceName = "Ethernet out",
    .canvas = {633, 695},
    .controls = controls,
    .fieldLabels = {},
    .tabOrder = tabOrder,
    .leaveRules = leaveRules,
    .loadLeaveOrder = loadLeaveOrder,
    .loadedLine = LoadedLine::BeforeLeaveRules,
    .messages = ethernetMessages,
    // Too little room below SAVE: the free band between the port box and SAVE.
    .status = {{-106, 559, 846, 66}, Anchor::Bottom, Qt::AlignHCenter | Qt::AlignBottom},
    .switchRule = &switchRule,
};

const FieldBinding<R> bindings[] = {
    {"ipAddress", &R::ip_address, FieldRule::Text},
    {"subnetmask", &R::subnet_mask, FieldRule::Text},
    {"defaultgateway", &R::default_gateway, FieldRule::Text},
    {"dns", &R::dns, FieldRule::Text},
    {"endPoint", &R::end_point, FieldRule::Text},
    {"port", &R::port, FieldRule::Integer},
    {"dhcpSwitch", &R::dhcp_enabled, FieldRule::Switch},
};

}  // namespace

PageTables<R> ethernetOutPage::tables() { return {table, bindings}; }

ethernetOutPage::ethernetOutPage(QWidget* parent)
    : RecordPage(table, bindings, {&loadEthernetOutConfigReported, &saveEthernetOutConfigIfUnchanged}, parent)
{
}

}  // namespace Kelvaron
