// SPDX-License-Identifier: MIT
#include "ui/pages/ethernet_settings_page.h"

#include "store/settings_store.h"
#include "ui/pages/ethernet_messages.h"

namespace Kelvaron {

namespace {

using enum ControlKind;
using R = EthernetInConfig;

constexpr ControlRow controls[] = {
    {"back", BackArrow, ":/icons/back-arrow.svg", {18, 12, 76, 49}, Anchor::TopLeft},
    {"label1", TitleLabel, "ETHERNET IN CONFIG", {134, 23, 256, 31}, Anchor::Top},
    {"pictureBox1", Picture, ":/icons/ethernet-plug.svg", {428, 16, 63, 45}, Anchor::TopRight},
    {"ipAddress", TextBox, "IP ADDRESS", {102, 175, 411, 36}, Anchor::Top},
    {"subnetmask", TextBox, "SUBNET MASK", {102, 249, 411, 36}, Anchor::Top},
    {"defaultgateway", TextBox, "DEFAULT GATEWAY", {102, 331, 411, 36}, Anchor::Top},
    {"dns", TextBox, "DNS", {102, 413, 411, 36}, Anchor::Top},
    {"port", TextBox, "PORT", {102, 502, 411, 36}, Anchor::Top},
    {"ipL", HintLabel, "- IP ADDRESS", {348, 175, 122, 23}, Anchor::Top},
    {"subnetL", HintLabel, "- SUBNET MASK", {348, 249, 144, 23}, Anchor::Top},
    {"defaultgL", HintLabel, "- DEFAULT GATEWAY", {343, 331, 184, 23}, Anchor::Top},
    {"dnsL", HintLabel, "- DNS", {386, 413, 60, 23}, Anchor::Top},
    {"portL_", HintLabel, "- PORT", {386, 503, 69, 23}, Anchor::Top},
    {"saveDataBtn", Button, "SAVE", {258, 610, 127, 42}, Anchor::None},
};

constexpr const char* tabOrder[] = {"subnetmask", "ipAddress", "defaultgateway", "dns", "saveDataBtn", "port"};

constexpr LeaveRow leaveRules[] = {
    {"ipAddress", "ipL"}, {"subnetmask", "subnetL"}, {"defaultgateway", "defaultgL"},
    {"dns", "dnsL"},      {"port", "portL_"},
};

constexpr const char* loadLeaveOrder[] = {"ipAddress", "subnetmask", "defaultgateway", "dns", "port"};

const PageTable table{
    .name = "ethernetSettingsPage",
    .accessibleName = "Ethernet in settings",
    .interfaceName = "Ethernet in",
    .canvas = {650, 762},
    .controls = controls,
    .fieldLabels = {},
    .tabOrder = tabOrder,
    .leaveRules = leaveRules,
    .loadLeaveOrder = loadLeaveOrder,
    .loadedLine = LoadedLine::BeforeLeaveRules,
    .messages = ethernetMessages,
    // Below SAVE, as wide as the content area allows.
    .status = {{-98, 658, 846, 64}, Anchor::None, Qt::AlignHCenter | Qt::AlignTop},
};

const FieldBinding<R> bindings[] = {
    {"ipAddress", &R::ip_address, FieldRule::Text},
    {"subnetmask", &R::subnet_mask, FieldRule::Text},
    {"defaultgateway", &R::default_gateway, FieldRule::Text},
    {"dns", &R::dns, FieldRule::Text},
    {"port", &R::port, FieldRule::Integer},
};

}  // namespace

PageTables<R> ethernetSettingsPage::tables() { return {table, bindings}; }

ethernetSettingsPage::ethernetSettingsPage(QWidget* parent)
    : RecordPage(table, bindings, {&loadEthernetInConfigReported, &saveEthernetInConfigIfUnchanged}, parent)
{
}

}  // namespace Kelvaron
