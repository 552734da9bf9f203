// SPDX-License-Identifier: MIT
#include "ui/pages/wifi_settings_page.h"

#include "store/settings_store.h"
#include "ui/pages/page_status.h"

namespace Kelvaron {

namespace {

using enum ControlKind;
using R = WiFiConfig;

constexpr const char* panel = "staticPanel";

constexpr ControlRow controls[] = {
    {"back", BackArrow, ":/icons/back-arrow.svg", {11, 9, 76, 49}, Anchor::TopLeft},
    {"label1", TitleLabel, "WiFi CONFIG", {190, 15, 155, 31}, Anchor::Top},
    {"pictureBox1", Picture, ":/icons/wifi.svg", {381, 15, 63, 45}, Anchor::TopRight},
    {"label2", TitleLabel, "DHCP", {190, 64, 79, 31}, Anchor::Top},
    {"dhcpSwitch", Switch, nullptr, {275, 69, 44, 26}, Anchor::Top},
    {panel, Panel, nullptr, {41, 120, 469, 245}, Anchor::Top},
    {"ipAddress", TextBox, "IP ADDRESS", {29, 14, 411, 36}, Anchor::None, panel},
    {"subnetmask", TextBox, "SUBNET MASK", {29, 71, 411, 36}, Anchor::None, panel},
    {"defaultgateway", TextBox, "DEFAULT GATEWAY", {29, 130, 411, 36}, Anchor::None, panel},
    {"dns", TextBox, "DNS", {29, 194, 411, 36}, Anchor::None, panel},
    {"ipL", HintLabel, "- IP ADDRESS", {270, 15, 122, 23}, Anchor::Top, panel},
    {"subnetL", HintLabel, "- SUBNET MASK", {270, 73, 144, 23}, Anchor::Top, panel},
    {"defaultgL", HintLabel, "- DEFAULT GATEWAY", {259, 132, 184, 23}, Anchor::Top, panel},
    {"dnsL", HintLabel, "- DNS", {300, 194, 60, 23}, Anchor::Top, panel},
    {"image", Picture, ":/icons/wifi-logo.svg", {196, 131, 205, 234}, Anchor::Top, nullptr, HiddenAtStart},
    {"ssid", TextBox, "WiFi SSID", {72, 372, 411, 36}, Anchor::None},
    {"password", TextBox, "PASSCODE", {72, 439, 411, 36}, Anchor::None, nullptr, Masked},
    {"endPoint", TextBox, "ENDPOINT", {72, 508, 411, 36}, Anchor::None},
    {"port", TextBox, "PORT", {72, 573, 411, 36}, Anchor::None},
    {"ssidL", HintLabel, "- SSID", {341, 372, 60, 23}, Anchor::Top},
    {"passcodeL", HintLabel, "- PASSCODE", {319, 439, 114, 23}, Anchor::Top},
    {"endpointL", HintLabel, "- ENDPOINT", {312, 508, 114, 23}, Anchor::Top},
    {"portL", HintLabel, "- PORT", {341, 573, 69, 23}, Anchor::Top},
    {"saveDataBtn", Button, "SAVE", {216, 629, 127, 42}, Anchor::Bottom},
};

constexpr const char* tabOrder[] = {"saveDataBtn", "dhcpSwitch", "ssid",      "password",       "endPoint",
                                    "port",        "subnetmask", "ipAddress", "defaultgateway", "dns"};

constexpr LeaveRow leaveRules[] = {
    {"ipAddress", "ipL"}, {"subnetmask", "subnetL"}, {"defaultgateway", "defaultgL"}, {"dns", "dnsL"},
    {"ssid", "ssidL"},    {"password", "passcodeL"}, {"endPoint", "endpointL"},       {"port", "portL"},
};

constexpr const char* loadLeaveOrder[] = {"ipAddress", "subnetmask", "defaultgateway", "dns",
                                          "ssid",      "password",   "endPoint",       "port"};

constexpr SwitchRule switchRule{"dhcpSwitch", panel, "image"};

const PageTable table{
    .name = "WiFisettingsPage",
    .accessibleName = "Wi-Fi settings",
    .interfaceName = "Wi-Fi",
    .canvas = {560, 685},
    .controls = controls,
    .fieldLabels = {},
    .tabOrder = tabOrder,
    .leaveRules = leaveRules,
    .loadLeaveOrder = loadLeaveOrder,
    .loadedLine = LoadedLine::AfterLeaveRules,
    .messages = {"WiFi config loaded and UI updated.\n", "Failed to load WiFi config.\n",
                 "WiFi config saved successfully.\n", "Failed to save WiFi config.\n"},
    // No free band near SAVE: the column right of the boxes, ending level with SAVE.
    .status = {{493, 372, 220, 299}, Anchor::Bottom, Qt::AlignLeft | Qt::AlignBottom},
    .switchRule = &switchRule,
};

const FieldBinding<R> bindings[] = {
    {"ipAddress", &R::ip_address, FieldRule::Text},
    {"subnetmask", &R::subnet_mask, FieldRule::Text},
    {"defaultgateway", &R::default_gateway, FieldRule::Text},
    {"dns", &R::dns, FieldRule::Text},
    {"ssid", &R::ssid, FieldRule::Text},
    {"password", &R::password, FieldRule::Text},
    {"dhcpSwitch", &R::dhcp_enabled, FieldRule::Switch},
    {"endPoint", &R::end_point, FieldRule::Text},
    {"port", &R::port, FieldRule::Integer},
};

}  // namespace

PageTables<R> WiFisettingsPage::tables() { return {table, bindings}; }

WiFisettingsPage::WiFisettingsPage(QWidget* parent)
    : RecordPage(table, bindings, {&loadWiFiConfigReported, &saveWiFiConfigIfUnchanged}, parent)
{
}

SettingsPage::PendingSave WiFisettingsPage::takeSave()
{
    WiFiConfig record = takeRecord();
    savingKeepsPassphrase_ = storedPassphraseUnopened_ && record.password.empty();
    if (savingKeepsPassphrase_)  // nothing to seal, so no wait for the keychain
        return {[record, expected = storedRow()] {
            return saveWiFiConfigKeepingPassphraseIfUnchanged(settingsDatabasePath, record, expected);
        }};
    return {
        [record, expected = storedRow()] { return saveWiFiConfigIfUnchanged(settingsDatabasePath, record, expected); },
        true};
}

void WiFisettingsPage::showLoadProblem(const LoadReport& report)
{
    if (!report.passphraseUnopened) {
        SettingsPage::showLoadProblem(report);
        return;
    }
    storedPassphraseUnopened_ = true;
    status().showProblem(QStringLiteral("PASSCODE NOT READ: ") + QString::fromStdString(report.reason)
                         + QStringLiteral(" Left empty, SAVE keeps the stored passcode."));
}

void WiFisettingsPage::showSaveResult(const SaveReport& report)
{
    if (report.saved && savingKeepsPassphrase_) {
        status().showDone(QStringLiteral("SAVED, STORED PASSCODE KEPT"));
        return;
    }
    if (report.saved)
        storedPassphraseUnopened_ = false;  // the typed passcode is the stored one now
    SettingsPage::showSaveResult(report);
}

}  // namespace Kelvaron
