// SPDX-License-Identifier: MIT
#include "ui/pages/wifi_settings_page.h"

#include "store/settings_store.h"
#include "ui/pages/address_rows.h"
#include "ui/pages/page_status.h"

namespace Kelvaron {

namespace {

using enum ControlKind;
using R = WiFiConfig;

// Named once here, for the rows and handlers that refer to them.
constexpr const char* panel = "staticPanel";
constexpr const char* ssid = "ssid";
constexpr const char* password = "password";
constexpr const char* endPoint = "endPoint";
constexpr const char* port = "port";

constexpr ControlRow controls[] = {
    {.name = "back",
     .kind = BackArrow,
     .text = ":/icons/back-arrow.svg",
     .rect = {11, 9, 76, 49},
     .anchor = Anchor::TopLeft,
     .accessibleName = "Back"},
    {"label1", TitleLabel, "WiFi CONFIG", {190, 15, 155, 31}, Anchor::Top},
    {"pictureBox1", Picture, ":/icons/wifi.svg", {381, 15, 63, 45}, Anchor::TopRight},
    {"label2", TitleLabel, "DHCP", {190, 64, 79, 31}, Anchor::Top},
    {.name = "dhcpSwitch",
     .kind = Switch,
     .rect = {275, 69, 44, 26},
     .anchor = Anchor::Top,
     .accessibleName = "DHCP",
     .field = bind<&R::dhcp_enabled>(FieldRule::Switch),
     .tabPlace = 2},
    {panel, Panel, nullptr, {41, 120, 469, 245}, Anchor::Top, nullptr, HiddenBySwitch},
    addressBox<R>(Address::ipAddress, {.at = {29, 14}, .parent = panel, .tabPlace = 8}),
    addressBox<R>(Address::subnetMask, {.at = {29, 71}, .parent = panel, .tabPlace = 7}),
    addressBox<R>(Address::defaultGateway, {.at = {29, 130}, .parent = panel, .tabPlace = 9}),
    addressBox<R>(Address::dns, {.at = {29, 194}, .parent = panel, .tabPlace = 10}),
    addressHint(Address::ipAddress, {270, 15}, panel),
    addressHint(Address::subnetMask, {270, 73}, panel),
    addressHint(Address::defaultGateway, {259, 132}, panel),
    addressHint(Address::dns, {300, 194}, panel),
    {"image",
     Picture,
     ":/icons/wifi-logo.svg",
     {196, 131, 205, 234},
     Anchor::Top,
     nullptr,
     HiddenAtStart | ShownBySwitch},
    {.name = ssid,
     .kind = TextBox,
     .text = "WiFi SSID",
     .rect = {72, 372, 411, 36},
     .accessibleName = "Wi-Fi SSID",
     .check = ValueCheck::Ssid,
     .field = bind<&R::ssid>(FieldRule::Text),
     .tabPlace = 3},
    {.name = password,
     .kind = TextBox,
     .text = "PASSCODE",
     .rect = {72, 439, 411, 36},
     .flags = Masked,
     .accessibleName = "Passcode",
     .check = ValueCheck::WpaPassphrase,
     .field = bind<&R::password>(FieldRule::Text),
     .tabPlace = 4},
    {.name = endPoint,
     .kind = TextBox,
     .text = "ENDPOINT",
     .rect = {72, 508, 411, 36},
     .accessibleName = "Endpoint",
     .field = bind<&R::end_point>(FieldRule::Text),
     .tabPlace = 5},
    {.name = port,
     .kind = TextBox,
     .text = "PORT",
     .rect = {72, 573, 411, 36},
     .accessibleName = "Port",
     .check = ValueCheck::Port,
     .field = bind<&R::port>(FieldRule::Integer),
     .tabPlace = 6},
    {.name = "ssidL",
     .kind = HintLabel,
     .text = "- SSID",
     .rect = {341, 372, 60, 23},
     .anchor = Anchor::Top,
     .hintOf = ssid},
    {.name = "passcodeL",
     .kind = HintLabel,
     .text = "- PASSCODE",
     .rect = {319, 439, 114, 23},
     .anchor = Anchor::Top,
     .hintOf = password},
    {.name = "endpointL",
     .kind = HintLabel,
     .text = "- ENDPOINT",
     .rect = {312, 508, 114, 23},
     .anchor = Anchor::Top,
     .hintOf = endPoint},
    {.name = "portL",
     .kind = HintLabel,
     .text = "- PORT",
     .rect = {341, 573, 69, 23},
     .anchor = Anchor::Top,
     .hintOf = port},
    {.name = "saveDataBtn",
     .kind = Button,
     .text = "SAVE",
     .rect = {216, 629, 127, 42},
     .anchor = Anchor::Bottom,
     .accessibleName = "Save",
     .tabPlace = 1},
};
static_assert(pageTableHolds<R, controls>());

// Must keep static lifetime: a running save holds a pointer to these messages and may write one
// after the page is destroyed. The status place starts at x 493, past the boxes' right edge at
// 483, and ends at y 671, as SAVE does (629 + 42).
const PageTable pageTable{
    .name = "WiFisettingsPage",
    .accessibleName = "Wi-Fi settings",
    .interfaceName = "Wi-Fi",
    .canvas = {560, 685},
    .controls = controls,
    .loadedLine = LoadedLine::AfterLeaveRules,
    .messages = {"WiFi config loaded and UI updated.\n", "Failed to load WiFi config.\n",
                 "WiFi config saved successfully.\n", "Failed to save WiFi config.\n"},
    // No free band near SAVE: the column right of the boxes, ending level with SAVE.
    .status = {{493, 372, 220, 299}, Anchor::Bottom, Qt::AlignLeft | Qt::AlignBottom},
};

}  // namespace

const PageTable& WiFisettingsPage::table() { return pageTable; }

// takeSave() below calls its save functions by name, so changing the save function in this pair
// alone does not change what SAVE runs.
WiFisettingsPage::WiFisettingsPage(QWidget* parent)
    : RecordPage(pageTable, {&loadWiFiConfigReported, &saveWiFiConfigIfUnchanged}, parent)
{
}

// The leave handlers differ only in the box name they look up, taken from the same constants the
// rows are built from.
void WiFisettingsPage::ipAddress_Leave() { leaveRule(hintedBox(controls, Address::ipAddress.box)); }
void WiFisettingsPage::subnetmask_Leave() { leaveRule(hintedBox(controls, Address::subnetMask.box)); }
void WiFisettingsPage::defaultgateway_Leave() { leaveRule(hintedBox(controls, Address::defaultGateway.box)); }
void WiFisettingsPage::dns_Leave() { leaveRule(hintedBox(controls, Address::dns.box)); }
void WiFisettingsPage::ssid_Leave() { leaveRule(hintedBox(controls, ssid)); }
void WiFisettingsPage::password_Leave() { leaveRule(hintedBox(controls, password)); }
void WiFisettingsPage::endPoint_Leave() { leaveRule(hintedBox(controls, endPoint)); }
void WiFisettingsPage::port_Leave() { leaveRule(hintedBox(controls, port)); }

SettingsPage::PendingSave WiFisettingsPage::takeSave()
{
    WiFiConfig record = takeRecordToSave();
    savingKeepsPassphrase_ = storedPassphraseUnopened_ && record.password.empty();
    if (savingKeepsPassphrase_)  // nothing to seal, so no wait for the keychain
        return {[record, expected = storedRow()] {
            return saveWiFiConfigKeepingPassphraseIfUnchanged(settingsDatabasePath, record, expected);
        }};
    return {
        [record, expected = storedRow()] { return saveWiFiConfigIfUnchanged(settingsDatabasePath, record, expected); },
        true};
}

// finishLoad() calls this only for a failed load, after any leave rules have run; an absent record
// never gets here.
void WiFisettingsPage::showLoadProblem(const LoadReport& report)
{
    if (!report.passphraseUnopened) {
        SettingsPage::showLoadProblem(report);
        return;
    }
    // From now until a save that does not keep the stored passcode succeeds, takeSave() reads an
    // empty box as "keep".
    storedPassphraseUnopened_ = true;
    status().showProblem(QStringLiteral("PASSCODE NOT READ: ") + QString::fromStdString(report.reason)
                         + QStringLiteral(" Left empty, SAVE keeps the stored passcode."));
}

void WiFisettingsPage::showSaveResult(const SaveReport& report)
{
    // Returning here leaves storedPassphraseUnopened_ set, so another SAVE with the box still
    // empty keeps the passcode again.
    if (report.saved && savingKeepsPassphrase_) {
        status().showDone(QStringLiteral("SAVED, STORED PASSCODE KEPT"));
        return;
    }
    // A failed save must not clear the flag, or a retry with an empty box would no longer take the
    // keeping path.
    if (report.saved)
        storedPassphraseUnopened_ = false;  // the typed passcode is the stored one now
    SettingsPage::showSaveResult(report);
}

}  // namespace Kelvaron
