// SPDX-License-Identifier: MIT
#include "ui/pages/rs232_settings_page.h"

#include "store/settings_store.h"
#include "ui/pages/baud_rates.h"

namespace Kelvaron {

namespace {

using enum ControlKind;
using R = SerialConfig;

constexpr const char* parityItems[] = {"NONE", "EVEN", "ODD"};
constexpr const char* stopBitItems[] = {"0", "1"};

constexpr ControlRow controls[] = {
    {"back", BackArrow, ":/icons/back-arrow.svg", {13, 29, 76, 49}, Anchor::TopLeft},
    {"pictureBox1", Picture, ":/icons/serial-connector-blue.svg", {443, 19, 63, 45}, Anchor::TopRight},
    {"label1", TitleLabel, "RS232 CONFIG", {192, 29, 176, 31}, Anchor::Top},
    {"label4", FieldLabel, "BAUD RATE", {72, 197, 141, 31}, Anchor::Top},
    {"baudRate",
     DropDown,
     nullptr,
     {263, 197, 213, 36},
     Anchor::None,
     nullptr,
     NoFlags,
     baudRateItems,
     baudRateInitialIndex},
    {"label3", FieldLabel, "DATA FRAME", {72, 284, 160, 31}, Anchor::Top},
    {"dataFrameUpdown", SpinBox, nullptr, {263, 285, 75, 30}, Anchor::Top, nullptr, NoFlags, {}, 0, 5, 9, 8},
    {"label2", FieldLabel, "PARITY", {72, 363, 91, 31}, Anchor::Top},
    {"parityCombo", DropDown, nullptr, {263, 358, 213, 36}, Anchor::None, nullptr, NoFlags, parityItems, 0},
    {"label5", FieldLabel, "STOP", {72, 440, 74, 31}, Anchor::Top},
    {"stopBitCombo", DropDown, nullptr, {263, 435, 213, 36}, Anchor::Top, nullptr, NoFlags, stopBitItems, 1},
    {"saveDataBtn", Button, "SAVE", {241, 586, 127, 42}, Anchor::Bottom},
};

constexpr LabelRow fieldLabels[] = {
    {"label4", "baudRate"},
    {"label3", "dataFrameUpdown"},
    {"label2", "parityCombo"},
    {"label5", "stopBitCombo"},
};

constexpr const char* tabOrder[] = {"baudRate", "dataFrameUpdown", "parityCombo", "stopBitCombo", "saveDataBtn"};

const PageTable table{
    .name = "rs232SettingsPage",
    .accessibleName = "RS232 settings",
    .interfaceName = "RS232",
    .canvas = {577, 692},
    .controls = controls,
    .fieldLabels = fieldLabels,
    .tabOrder = tabOrder,
    .leaveRules = {},
    .loadLeaveOrder = {},
    .loadedLine = LoadedLine::BeforeLeaveRules,
    .messages = {"Serial config loaded and UI updated.\n", "Failed to load serial config.\n",
                 "Serial config saved successfully.\n", "Failed to save serial config.\n"},
    // Below SAVE, as wide as the content area allows.
    .status = {{-134, 634, 846, 54}, Anchor::Bottom, Qt::AlignHCenter | Qt::AlignTop},
};

const FieldBinding<R> bindings[] = {
    {"baudRate", &R::baud_rate, FieldRule::ListDecimal},
    {"dataFrameUpdown", &R::data_bits, FieldRule::SpinValue},
    {"parityCombo", &R::parity, FieldRule::ListText},
    {"stopBitCombo", &R::stop_bits, FieldRule::ListNumber},
};

}  // namespace

PageTables<R> rs232SettingsPage::tables() { return {table, bindings}; }

rs232SettingsPage::rs232SettingsPage(QWidget* parent)
    : RecordPage(table, bindings, {&loadSerialConfigReported, &saveSerialConfigIfUnchanged}, parent)
{
}

}  // namespace Kelvaron
