// SPDX-License-Identifier: MIT
#include "ui/pages/rs232_settings_page.h"

#include "store/settings_store.h"
#include "ui/pages/baud_rates.h"

namespace Kelvaron {

namespace {

using enum ControlKind;
using R = SerialConfig;

// Describes the RS232 page as constant data and ties it to the store functions for SerialConfig.
// The rows are checked while compiling, pageTable refers to them, and the constructor passes the
// table to the base classes, which build the controls and move values through each row's field
// binding.
constexpr const char* parityItems[] = {"NONE", "EVEN", "ODD"};
// stopBitCombo starts at index 1, the item "1", and parityCombo at the default index 0, "NONE", so
// reordering either list changes what a new page shows.
constexpr const char* stopBitItems[] = {"0", "1"};

constexpr ControlRow controls[] = {
    {.name = "back",
     .kind = BackArrow,
     .text = ":/icons/back-arrow.svg",
     .rect = {13, 29, 76, 49},
     .anchor = Anchor::TopLeft,
     .accessibleName = "Back"},
    {"pictureBox1", Picture, ":/icons/serial-connector-blue.svg", {443, 19, 63, 45}, Anchor::TopRight},
    {"label1", TitleLabel, "RS232 CONFIG", {192, 29, 176, 31}, Anchor::Top},
    {"label4", FieldLabel, "BAUD RATE", {72, 197, 141, 31}, Anchor::Top},
    {.name = "baudRate",
     .kind = DropDown,
     .rect = {263, 197, 213, 36},
     .anchor = Anchor::None,
     .items = baudRateItems,
     .initialIndex = baudRateInitialIndex,
     .accessibleName = "Baud rate",
     .field = bind<&R::baud_rate>(FieldRule::ListDecimal),
     .tabPlace = 1},
    {"label3", FieldLabel, "DATA FRAME", {72, 284, 160, 31}, Anchor::Top},
    {.name = "dataFrameUpdown",
     .kind = SpinBox,
     .rect = {263, 285, 75, 30},
     .anchor = Anchor::Top,
     .minimum = 5,
     .maximum = 9,
     .initialValue = 8,
     .accessibleName = "Data bits",
     .field = bind<&R::data_bits>(FieldRule::SpinValue),
     .tabPlace = 2},
    {"label2", FieldLabel, "PARITY", {72, 363, 91, 31}, Anchor::Top},
    {.name = "parityCombo",
     .kind = DropDown,
     .rect = {263, 358, 213, 36},
     .anchor = Anchor::None,
     .items = parityItems,
     .accessibleName = "Parity",
     .field = bind<&R::parity>(FieldRule::ListText),
     .tabPlace = 3},
    {"label5", FieldLabel, "STOP", {72, 440, 74, 31}, Anchor::Top},
    {.name = "stopBitCombo",
     .kind = DropDown,
     .rect = {263, 435, 213, 36},
     .anchor = Anchor::Top,
     .items = stopBitItems,
     .initialIndex = 1,
     .accessibleName = "Stop bits",
     .field = bind<&R::stop_bits>(FieldRule::ListNumber),
     .tabPlace = 4},
    {.name = "saveDataBtn",
     .kind = Button,
     .text = "SAVE",
     .rect = {241, 586, 127, 42},
     .anchor = Anchor::Bottom,
     .accessibleName = "Save",
     .tabPlace = 5},
};
static_assert(pageTableHolds<R, controls>());

// The page keeps a reference to this table, and the table only a span over controls, so both must
// outlive every page. The status band starts 6 units under SAVE (586 + 42 = 628, then 634) and
// runs from -134 to 712, about equally far past both edges of the 577 wide canvas.
const PageTable pageTable{
    .name = "rs232SettingsPage",
    .accessibleName = "RS232 settings",
    .interfaceName = "RS232",
    .canvas = {577, 692},
    .controls = controls,
    .loadedLine = LoadedLine::BeforeLeaveRules,
    .messages = {"Serial config loaded and UI updated.\n", "Failed to load serial config.\n",
                 "Serial config saved successfully.\n", "Failed to save serial config.\n"},
    // Below SAVE, as wide as the content area allows.
    .status = {{-134, 634, 846, 54}, Anchor::Bottom, Qt::AlignHCenter | Qt::AlignTop},
};

}  // namespace

const PageTable& rs232SettingsPage::table() { return pageTable; }

// The save function also receives the row remembered from the load, as the row it should still
// find.
rs232SettingsPage::rs232SettingsPage(QWidget* parent)
    : RecordPage(pageTable, {&loadSerialConfigReported, &saveSerialConfigIfUnchanged}, parent)
{
}

}  // namespace Kelvaron
