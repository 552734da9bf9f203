// SPDX-License-Identifier: MIT
// The check every settings page's rows are held against when the page
// compiles: each page's rows pass it, and each kind of slip in a row is found,
// by the row it is in, so that a slip fails the build instead of showing as a
// null control when the page is opened.
#include "ui/pages/ethernet_out_page.h"
#include "ui/pages/ethernet_settings_page.h"
#include "ui/pages/lora_settings_page.h"
#include "ui/pages/rs232_settings_page.h"
#include "ui/pages/wifi_settings_page.h"

#include <QtTest>

#include <string>

using namespace Kelvaron;

namespace {

// Builds small constexpr row tables and holds them, along with the real pages' tables, against
// tableProblem. A good table is asserted at compile time, and the faulty tables are cut from the
// same rows, with copies altered where a slip needs it. At run time the data functions turn each
// result into one text, the control's name followed by the problem, and the test functions compare
// it with the expected text. No problem becomes a null QString, so a passing table compares equal
// to an empty text.
QString described(const TableProblem& problem)
{
    return problem ? QString("%1 %2").arg(problem.control, problem.problem) : QString();
}

// A small page with one slip at a time, to show that each kind of slip is found.
struct TestRecord {
    // Each field is bound by a different rule below: ip as text, dhcp by the switch, choice as
    // list text and number by the spin box.
    std::string ip;
    bool dhcp = false;
    std::string choice;
    std::int32_t number = 0;
};
using R = TestRecord;
using enum ControlKind;
constexpr const char* twoItems[] = {"A", "B"};
// Used both as the panel row's name and as the parent of its children, so the two cannot drift
// apart; ipAddress does the same for the box and its hint.
constexpr const char* panel = "panel";
constexpr const char* ipAddress = "ipAddress";

constexpr ControlRow back{"back", BackArrow, ":/icons/back-arrow.svg", {0, 0, 10, 10}, Anchor::TopLeft};
// Tab place 5 comes after box 1, toggle 2, list 3 and spin 4, so a changed copy must take another
// number unless sharing is the slip under test.
constexpr ControlRow save{.name = "saveDataBtn", .kind = Button, .text = "SAVE", .tabPlace = 5};
// Hidden by the switch, so a table with this row but no toggle also breaks the switch rule; the
// cases built that way expect their own slip to be the one reported.
constexpr ControlRow panelRow{panel, Panel, nullptr, {0, 20, 100, 50}, Anchor::Top, nullptr, HiddenBySwitch};
constexpr ControlRow box{.name = ipAddress,
                         .kind = TextBox,
                         .parent = panel,
                         .check = ValueCheck::Ipv4,
                         .leaveNote = "LEFT!",
                         .field = bind<&R::ip>(FieldRule::Text),
                         .tabPlace = 1};
constexpr ControlRow hint{.name = "ipL", .kind = HintLabel, .parent = panel, .hintOf = ipAddress};
constexpr ControlRow toggle{
    .name = "dhcpSwitch", .kind = Switch, .field = bind<&R::dhcp>(FieldRule::Switch), .tabPlace = 2};
constexpr ControlRow picture{"image", Picture, ":/icons/wifi.svg", {}, Anchor::Top, nullptr, ShownBySwitch};
constexpr ControlRow listLabel{"listL", FieldLabel, "LIST"};
constexpr ControlRow list{.name = "list",
                          .kind = DropDown,
                          .items = twoItems,
                          .initialIndex = 1,
                          .field = bind<&R::choice>(FieldRule::ListText),
                          .tabPlace = 3};
constexpr ControlRow spinLabel{"spinL", FieldLabel, "SPIN"};
constexpr ControlRow spin{.name = "spin",
                          .kind = SpinBox,
                          .minimum = 5,
                          .maximum = 9,
                          .initialValue = 8,
                          .field = bind<&R::number>(FieldRule::SpinValue),
                          .tabPlace = 4};

// The order matters: the panel stands before its children, and each label directly before the list
// or spin box it belongs to.
constexpr ControlRow goodRows[] = {back, panelRow, box, hint, toggle, picture, listLabel, list, spinLabel, spin, save};
// The slip tables reuse these rows, so a fault in the shared rows themselves stops the build here
// before it can blur a case below.
static_assert(!tableProblem<R>(goodRows));

// Takes the row by value, so the shared constant stays as it is and the altered copy can still be
// used in a constexpr table.
template <class Row>
constexpr Row with(Row row, auto change)
{
    change(row);
    return row;
}

constexpr ControlRow withoutSave[] = {back};
// The second button gets its own name and tab place, so that neither the listed-twice rule nor the
// shared-tab rule applies.
constexpr ControlRow twoSaves[] = {back, save, with(save, [](auto& r) {
                                       r.name = "again";
                                       r.tabPlace = 6;
                                   })};
constexpr ControlRow twins[] = {back, back, save};
// Box and hint both come before their panel; the expected text names the box, the earlier of the
// two.
constexpr ControlRow childBeforePanel[] = {back, box, hint, panelRow, save};
constexpr ControlRow boxAsParent[] = {back, panelRow, box, with(hint, [](auto& r) { r.parent = ipAddress; }), save};
// The list has two items, so the valid indexes are 0 and 1, and 2 is the first one past the end.
constexpr ControlRow badItem[] = {back, listLabel, with(list, [](auto& r) { r.initialIndex = 2; }), save};
// The range is 5 to 9, which makes 10 the nearest value above it.
constexpr ControlRow badValue[] = {back, spinLabel, with(spin, [](auto& r) { r.initialValue = 10; }), save};
constexpr ControlRow noLabel[] = {back, list, save};
constexpr ControlRow labelAfter[] = {back, list, listLabel, save};
// No other row here has place 7, so the label's tab place is wrong without also being shared.
constexpr ControlRow tabOnLabel[] = {back, with(listLabel, [](auto& r) { r.tabPlace = 7; }), list, save};
// The toggle takes SAVE's place 5; the problem is reported under the toggle, which is listed
// first.
constexpr ControlRow sharedTab[] = {back, with(toggle, [](auto& r) { r.tabPlace = 5; }), save};
// The hint names a row that exists but is a label. Its parent is cleared because this table has no
// panel, which would otherwise be a second slip.
constexpr ControlRow hintOfLabel[] = {back, listLabel,
                                      with(hint,
                                           [](auto& r) {
                                               r.parent = nullptr;
                                               r.hintOf = "listL";
                                           }),
                                      list, save};
constexpr ControlRow hintTypo[] = {back,
                                   with(hint,
                                        [](auto& r) {
                                            r.parent = nullptr;
                                            // Spelled with one d, so it matches no row at all,
                                            // unlike the hint of a label above; both give the same
                                            // problem text.
                                            r.hintOf = "ipAdress";
                                        }),
                                   save};
// The copy is renamed to avoid a duplicate name, yet the expected text names the first hint, ipL.
constexpr ControlRow twoHints[] = {back, panelRow, box, hint, with(hint, [](auto& r) { r.name = "ipL2"; }), save};
// The leave note goes too, since a box with a note and no hint is a slip of its own.
constexpr ControlRow hintless[] = {back, panelRow, with(box, [](auto& r) { r.leaveNote = nullptr; }),
                                   with(hint, [](auto& r) { r.hintOf = nullptr; }), save};
constexpr ControlRow noteWithoutHint[] = {back, panelRow, box, save};
constexpr ControlRow boxAsHint[] = {back, panelRow, with(box, [](auto& r) { r.hintOf = ipAddress; }), save};
// The toggle is present, so the rule about needing a switch is met and what remains wrong is the
// kind of row being shown.
constexpr ControlRow switchShowsLabel[] = {back, toggle, with(listLabel, [](auto& r) { r.flags = ShownBySwitch; }),
                                           list, save};
constexpr ControlRow switchHidesBox[] = {back, toggle,
                                         with(box,
                                              [](auto& r) {
                                                  // Parent and leave note are cleared because this
                                                  // table has neither panel nor hint, leaving the flag
                                                  // as the slip.
                                                  r.parent = nullptr;
                                                  r.leaveNote = nullptr;
                                                  r.flags = HiddenBySwitch;
                                              }),
                                         save};
constexpr ControlRow noSwitch[] = {back, picture, save};
constexpr ControlRow wrongRule[] = {
    back, panelRow, with(box, [](auto& r) { r.field = bind<&R::dhcp>(FieldRule::Switch); }), hint, save};
// Its ip has the same name and type as the one in TestRecord and is bound by the same rule, so the
// check has to tell the two records apart by the owning type.
struct OtherRecord {
    std::string ip;
};
constexpr ControlRow otherRecord[] = {
    back, panelRow, with(box, [](auto& r) { r.field = bind<&OtherRecord::ip>(FieldRule::Text); }), hint, save};

}  // namespace

class PageTablesTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with the one of the same name ending in _data and runs the test once
    // for each row that one adds.
    void everyPageTableHolds_data();
    void everyPageTableHolds();
    void eachSlipIsFound_data();
    void eachSlipIsFound();
};

void PageTablesTest::everyPageTableHolds_data()
{
    QTest::addColumn<QString>("problem");
    // The template argument is the record the page's fields must be bound to; naming another
    // page's record here would be reported as a binding to another record.
    QTest::newRow("ethernetSettingsPage")
        << described(tableProblem<EthernetInConfig>(ethernetSettingsPage::table().controls));
    QTest::newRow("ethernetOutPage") << described(tableProblem<EthernetOutConfig>(ethernetOutPage::table().controls));
    QTest::newRow("WiFisettingsPage") << described(tableProblem<WiFiConfig>(WiFisettingsPage::table().controls));
    QTest::newRow("loraSettingsPage") << described(tableProblem<LoRaConfig>(loraSettingsPage::table().controls));
    QTest::newRow("rs232SettingsPage") << described(tableProblem<SerialConfig>(rs232SettingsPage::table().controls));
}

void PageTablesTest::everyPageTableHolds()
{
    QFETCH(QString, problem);
    QCOMPARE(problem, QString());
}

void PageTablesTest::eachSlipIsFound_data()
{
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("expected");
    // Adds one row per table, checked against TestRecord, so every table passed in must bind to
    // that record except where the binding itself is the slip.
    const auto add = [](const char* name, std::span<const ControlRow> rows, const char* expected) {
        QTest::newRow(name) << described(tableProblem<R>(rows)) << QString(expected);
    };
    add("none", goodRows, "");
    add("no SAVE", withoutSave, "saveDataBtn the page needs one SAVE button");
    add("two SAVEs", twoSaves, "saveDataBtn the page needs one SAVE button");
    add("name twice", twins, "back is listed twice");
    add("child before its panel", childBeforePanel, "ipAddress its parent is no control listed before it");
    add("parent not a panel", boxAsParent, "ipL its parent is no panel");
    add("initial item", badItem, "list its initial item is not in its list");
    add("initial value", badValue, "spin its initial value is outside its range");
    add("list without a label", noLabel, "list has no field label right before it");
    add("label after its list", labelAfter, "list has no field label right before it");
    add("tab place on a label", tabOnLabel, "listL has a tab place but takes no focus");
    add("tab place twice", sharedTab, "dhcpSwitch shares its tab place");
    add("hint of a label", hintOfLabel, "ipL hints no text box");
    add("hint's box typo", hintTypo, "ipL hints no text box");
    add("two hints", twoHints, "ipL hints a text box that has another hint");
    add("hint of nothing", hintless, "ipL hints no text box");
    add("leave note without hint", noteWithoutHint, "ipAddress has a leave rule but no hint");
    add("box as hint", boxAsHint, "ipAddress names a text box but is no hint label");
    add("switch shows a label", switchShowsLabel, "listL is shown by the switch but is no picture");
    add("switch hides a box", switchHidesBox, "ipAddress is hidden by the switch but is no panel");
    // The text names dhcpSwitch although no row in that table has this name: the missing control
    // is reported, not the picture that needs it.
    add("no switch", noSwitch, "dhcpSwitch the page needs one switch for what it hides and shows");
    add("binding of another kind", wrongRule, "ipAddress is bound by the rule of another kind of control");
    add("binding of another record", otherRecord, "ipAddress is bound to another record");
}

void PageTablesTest::eachSlipIsFound()
{
    QFETCH(QString, problem);
    QFETCH(QString, expected);
    QCOMPARE(problem, expected);
}

// Runs without a GUI application, which is enough because the tables are read as plain data and no
// widget is created.
QTEST_GUILESS_MAIN(PageTablesTest)
#include "page_tables_test.moc"
