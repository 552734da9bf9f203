// SPDX-License-Identifier: MIT
#include "ui/pages/lora_settings_page.h"

#include "store/settings_store.h"
#include "ui/pages/baud_rates.h"

namespace Kelvaron {

namespace {

using enum ControlKind;
using R = LoRaConfig;

constexpr const char* airRateItems[] = {"2.4k", "4.8k", "9.6k", "19.2k"};

// The transmit power, baud rate and air rate rows share rows with the visible
// boxes; they are never shown, so they never cover them.
constexpr ControlRow controls[] = {
    {"back", BackArrow, ":/icons/back-arrow.svg", {7, 10, 76, 49}, Anchor::TopLeft},
    {"pictureBox1", Picture, ":/icons/radio-mast.svg", {417, 14, 63, 45}, Anchor::TopRight},
    {"label1", TitleLabel, "LORA CONFIG", {186, 24, 172, 31}, Anchor::Top},
    {"gatewayAddress", TextBox, "GATEWAY ADDRESS", {89, 169, 411, 36}, Anchor::Top},
    {"defaultgL", HintLabel, "- LORA GATEWAY", {345, 173, 156, 23}, Anchor::Top},
    {"channel", TextBox, "CHANNEL", {89, 243, 411, 36}, Anchor::Top},
    {"channelL", HintLabel, "- CHANNEL", {369, 249, 107, 23}, Anchor::Top},
    {"endPoint", TextBox, "ENDPOINT", {89, 330, 411, 36}, Anchor::Top},
    {"endpointL", HintLabel, "- ENDPOINT", {369, 338, 114, 23}, Anchor::Top},
    {"port", TextBox, "PORT", {89, 395, 411, 36}, Anchor::Top},
    {"portL_", HintLabel, "- PORT", {374, 403, 69, 23}, Anchor::Top},
    {"label2", FieldLabel, "TX POWER", {96, 256, 133, 31}, Anchor::Top, nullptr, NeverShown},
    {"dBm", SpinBox, nullptr, {291, 256, 75, 30}, Anchor::Top, nullptr, NeverShown, {}, 0, 0, 30, 20},
    {"label5", FieldLabel, "dBm", {383, 256, 64, 31}, Anchor::Top, nullptr, NeverShown},
    {"label4", FieldLabel, "BAUD RATE", {96, 322, 141, 31}, Anchor::Top, nullptr, NeverShown},
    {"baudRate",
     DropDown,
     nullptr,
     {291, 326, 213, 36},
     Anchor::Top,
     nullptr,
     NeverShown,
     baudRateItems,
     baudRateInitialIndex},
    {"label3", FieldLabel, "AIR RATE", {96, 412, 113, 31}, Anchor::Top, nullptr, NeverShown},
    {"airRate", DropDown, nullptr, {291, 413, 213, 36}, Anchor::Top, nullptr, NeverShown, airRateItems, 0},
    {"saveDataBtn", Button, "SAVE", {231, 570, 127, 42}, Anchor::Bottom},
};

constexpr LabelRow fieldLabels[] = {
    {"label2", "dBm"},
    {"label4", "baudRate"},
    {"label3", "airRate"},
};

constexpr const char* tabOrder[] = {"channel", "gatewayAddress", "saveDataBtn", "endPoint", "port"};

constexpr LeaveRow leaveRules[] = {
    {"gatewayAddress", "defaultgL"},
    {"channel", "channelL"},
    {"endPoint", "endpointL"},
    {"port", "portL_"},
};

constexpr const char* loadLeaveOrder[] = {"gatewayAddress", "port", "channel", "endPoint"};

const PageTable table{
    .name = "loraSettingsPage",
    .accessibleName = "LoRa settings",
    .interfaceName = "LoRa",
    .canvas = {574, 645},
    .controls = controls,
    .fieldLabels = fieldLabels,
    .tabOrder = tabOrder,
    .leaveRules = leaveRules,
    .loadLeaveOrder = loadLeaveOrder,
    .loadedLine = LoadedLine::AfterLeaveRules,
    .messages = {"LoRa config loaded and UI updated.\n", "Failed to load LoRa config.\n",
                 "LoRa config saved successfully.\n", "Failed to save LoRa config.\n"},
    // Too little room below SAVE: the free band between the port box and SAVE.
    .status = {{-136, 470, 846, 94}, Anchor::Bottom, Qt::AlignHCenter | Qt::AlignBottom},
};

const FieldBinding<R> bindings[] = {
    {"gatewayAddress", &R::gateway_address, FieldRule::Text},
    {"channel", &R::channel, FieldRule::Text},
    {"dBm", &R::tx_power, FieldRule::SpinValue},
    {"endPoint", &R::end_point, FieldRule::Text},
    {"port", &R::port, FieldRule::Integer},
    {"baudRate", &R::baud_rate, FieldRule::ListDecimal},
    {"airRate", &R::air_rate, FieldRule::ListText},
};

}  // namespace

PageTables<R> loraSettingsPage::tables() { return {table, bindings}; }

loraSettingsPage::loraSettingsPage(QWidget* parent)
    : RecordPage(table, bindings, {&loadLoRaConfigReported, &saveLoRaConfigIfUnchanged}, parent)
{
}

}  // namespace Kelvaron
