// SPDX-License-Identifier: MIT
// The tables every settings page is built from, walked as data before any page
// is built: each name a row, tab order, leave rule, switch rule or field binding
// gives must be a control of the right kind, so that a slip in a table fails
// here by name instead of as a null control when the page is opened.
#include "ui/pages/ethernet_out_page.h"
#include "ui/pages/ethernet_settings_page.h"
#include "ui/pages/lora_settings_page.h"
#include "ui/pages/rs232_settings_page.h"
#include "ui/pages/wifi_settings_page.h"

#include <QHash>
#include <QtTest>

#include <algorithm>
#include <initializer_list>
#include <vector>

using namespace Kelvaron;

namespace {

struct Binding {
    const char* control;
    FieldRule rule;
};

template <class Record>
std::vector<Binding> bindingsOf(const PageTables<Record>& tables)
{
    std::vector<Binding> bindings;
    for (const FieldBinding<Record>& binding : tables.bindings)
        bindings.push_back({binding.control, binding.rule});
    return bindings;
}

ControlKind kindBoundBy(FieldRule rule)
{
    switch (rule) {
    case FieldRule::Text:
    case FieldRule::Integer:
        return ControlKind::TextBox;
    case FieldRule::Switch:
        return ControlKind::Switch;
    case FieldRule::SpinValue:
        return ControlKind::SpinBox;
    case FieldRule::ListDecimal:
    case FieldRule::ListText:
    case FieldRule::ListNumber:
        break;
    }
    return ControlKind::DropDown;
}

// Every slip found in one page's tables, in words; empty when there is none.
QStringList tableProblems(const PageTable& table, const std::vector<Binding>& bindings)
{
    using enum ControlKind;
    QStringList problems;
    QHash<QString, const ControlRow*> rows;
    for (const ControlRow& row : table.controls) {
        const QString name = QString::fromUtf8(row.name);
        if (rows.contains(name))
            problems << name + " is listed twice";
        if (row.parent) {
            const ControlRow* parent = rows.value(QString::fromUtf8(row.parent));
            if (!parent)
                problems << name + ": its parent " + row.parent + " is no control listed before it";
            else if (parent->kind != Panel)
                problems << name + ": its parent " + row.parent + " is no panel";
        }
        if (row.kind == DropDown && (row.initialIndex < 0 || row.initialIndex >= int(row.items.size())))
            problems << name + ": its initial item is not in its list";
        if (row.kind == SpinBox && (row.initialValue < row.minimum || row.initialValue > row.maximum))
            problems << name + ": its initial value is outside its range";
        rows.insert(name, &row);
    }

    const auto expect = [&](const char* name, std::initializer_list<ControlKind> kinds, const char* role) {
        const ControlRow* row = rows.value(QString::fromUtf8(name));
        if (!row)
            problems << QString("%1 %2 is no control").arg(role, name);
        else if (std::find(kinds.begin(), kinds.end(), row->kind) == kinds.end())
            problems << QString("%1 %2 is a control of another kind").arg(role, name);
    };
    expect("back", {BackArrow}, "the back picture");
    expect("saveDataBtn", {Button}, "SAVE");
    for (const char* name : table.tabOrder)
        expect(name, {TextBox, Button, Switch, DropDown, SpinBox}, "the tab order's");
    QSet<QString> labelled;
    for (const LabelRow& row : table.fieldLabels) {
        expect(row.label, {FieldLabel}, "the field label");
        expect(row.control, {DropDown, SpinBox}, "the labelled control");
        labelled.insert(row.control);
    }
    for (const ControlRow& row : table.controls) {
        if ((row.kind == DropDown || row.kind == SpinBox) && !labelled.contains(row.name))
            problems << QString("%1 has no field label").arg(row.name);
    }
    for (const LeaveRow& rule : table.leaveRules) {
        expect(rule.box, {TextBox}, "the leave rule's box");
        expect(rule.hint, {HintLabel}, "the leave rule's hint");
    }
    for (const char* box : table.loadLeaveOrder) {
        const bool ruled = std::any_of(table.leaveRules.begin(), table.leaveRules.end(),
                                       [box](const LeaveRow& rule) { return qstrcmp(rule.box, box) == 0; });
        if (!ruled)
            problems << QString("the load step's box %1 has no leave rule").arg(box);
    }
    if (const SwitchRule* rule = table.switchRule) {
        expect(rule->toggle, {Switch}, "the switch rule's switch");
        expect(rule->staticPanel, {Panel}, "the switch rule's panel");
        expect(rule->picture, {Picture}, "the switch rule's picture");
    }
    QSet<QString> bound;
    for (const Binding& binding : bindings) {
        expect(binding.control, {kindBoundBy(binding.rule)}, "the field binding's");
        if (bound.contains(binding.control))
            problems << QString("%1 is bound to two fields").arg(binding.control);
        bound.insert(binding.control);
    }
    return problems;
}

// A small page with one slip at a time, to show that each kind of slip is found.
using enum ControlKind;
constexpr const char* twoItems[] = {"A", "B"};
constexpr ControlRow goodRows[] = {
    {"back", BackArrow, ":/icons/back-arrow.svg", {0, 0, 10, 10}, Anchor::TopLeft},
    {"panel", Panel, nullptr, {0, 20, 100, 50}, Anchor::Top},
    {"ipAddress", TextBox, "IP", {0, 0, 50, 10}, Anchor::None, "panel"},
    {"ipL", HintLabel, "- IP", {40, 0, 10, 10}, Anchor::Top, "panel"},
    {"dhcpSwitch", Switch, nullptr, {0, 80, 20, 10}, Anchor::Top},
    {"image", Picture, ":/icons/wifi.svg", {30, 80, 20, 10}, Anchor::Top, nullptr, HiddenAtStart},
    {"listL", FieldLabel, "LIST", {30, 90, 20, 10}, Anchor::Top},
    {"list", DropDown, nullptr, {0, 90, 20, 10}, Anchor::Top, nullptr, NoFlags, twoItems, 1},
    {"spinL", FieldLabel, "SPIN", {30, 100, 20, 10}, Anchor::Top},
    {"spin", SpinBox, nullptr, {0, 100, 20, 10}, Anchor::Top, nullptr, NoFlags, {}, 0, 5, 9, 8},
    {"saveDataBtn", Button, "SAVE", {0, 110, 20, 10}, Anchor::Bottom},
};
constexpr LabelRow goodFieldLabels[] = {{"listL", "list"}, {"spinL", "spin"}};
constexpr const char* goodTabOrder[] = {"ipAddress", "dhcpSwitch", "list", "spin", "saveDataBtn"};
constexpr LeaveRow goodLeaveRules[] = {{"ipAddress", "ipL"}};
constexpr const char* goodLoadOrder[] = {"ipAddress"};
constexpr SwitchRule goodSwitch{"dhcpSwitch", "panel", "image"};
const std::vector<Binding> goodBindings{{"ipAddress", FieldRule::Text},
                                        {"dhcpSwitch", FieldRule::Switch},
                                        {"list", FieldRule::ListText},
                                        {"spin", FieldRule::SpinValue}};

PageTable goodTable()
{
    return {.name = "testPage",
            .accessibleName = "Test page",
            .canvas = {100, 120},
            .controls = goodRows,
            .fieldLabels = goodFieldLabels,
            .tabOrder = goodTabOrder,
            .leaveRules = goodLeaveRules,
            .loadLeaveOrder = goodLoadOrder,
            .loadedLine = LoadedLine::BeforeLeaveRules,
            .messages = {"loaded\n", "load failed\n", "saved\n", "save failed\n"},
            .status = {{0, 120, 100, 10}, Anchor::Bottom, Qt::AlignHCenter | Qt::AlignTop},
            .switchRule = &goodSwitch};
}

constexpr ControlRow rowsWithoutSave[] = {
    {"back", BackArrow, ":/icons/back-arrow.svg", {0, 0, 10, 10}, Anchor::TopLeft},
};
constexpr ControlRow rowsWithChildBeforePanel[] = {
    {"back", BackArrow, ":/icons/back-arrow.svg", {0, 0, 10, 10}, Anchor::TopLeft},
    {"ipAddress", TextBox, "IP", {0, 0, 50, 10}, Anchor::None, "panel"},
    {"panel", Panel, nullptr, {0, 20, 100, 50}, Anchor::Top},
    {"saveDataBtn", Button, "SAVE", {0, 110, 20, 10}, Anchor::Bottom},
};
constexpr ControlRow rowsWithBoxAsParent[] = {
    {"back", BackArrow, ":/icons/back-arrow.svg", {0, 0, 10, 10}, Anchor::TopLeft},
    {"ipAddress", TextBox, "IP", {0, 0, 50, 10}, Anchor::None},
    {"ipL", HintLabel, "- IP", {40, 0, 10, 10}, Anchor::Top, "ipAddress"},
    {"saveDataBtn", Button, "SAVE", {0, 110, 20, 10}, Anchor::Bottom},
};
constexpr ControlRow rowsWithTwins[] = {
    {"back", BackArrow, ":/icons/back-arrow.svg", {0, 0, 10, 10}, Anchor::TopLeft},
    {"saveDataBtn", Button, "SAVE", {0, 110, 20, 10}, Anchor::Bottom},
    {"saveDataBtn", Button, "SAVE", {0, 110, 20, 10}, Anchor::Bottom},
};
constexpr ControlRow rowsWithBadStarts[] = {
    {"back", BackArrow, ":/icons/back-arrow.svg", {0, 0, 10, 10}, Anchor::TopLeft},
    {"listL", FieldLabel, "LIST", {30, 90, 20, 10}, Anchor::Top},
    {"list", DropDown, nullptr, {0, 90, 20, 10}, Anchor::Top, nullptr, NoFlags, twoItems, 2},
    {"spinL", FieldLabel, "SPIN", {30, 100, 20, 10}, Anchor::Top},
    {"spin", SpinBox, nullptr, {0, 100, 20, 10}, Anchor::Top, nullptr, NoFlags, {}, 0, 5, 9, 10},
    {"saveDataBtn", Button, "SAVE", {0, 110, 20, 10}, Anchor::Bottom},
};
constexpr const char* tabOrderWithTypo[] = {"ipAdress", "saveDataBtn"};
constexpr const char* tabOrderWithLabel[] = {"ipL", "saveDataBtn"};
constexpr LeaveRow leaveRulesSwapped[] = {{"ipL", "ipAddress"}};
constexpr const char* loadOrderWithoutRule[] = {"ipAddress", "dhcpSwitch"};
constexpr LabelRow spinLabelOnly[] = {{"spinL", "spin"}};
constexpr LabelRow labelsSwapped[] = {{"list", "listL"}, {"spinL", "spin"}};
constexpr SwitchRule switchOnTheList{"list", "panel", "image"};

}  // namespace

class PageTablesTest : public QObject {
    Q_OBJECT
private slots:
    void everyPageTableHolds_data();
    void everyPageTableHolds();
    void eachSlipIsFound_data();
    void eachSlipIsFound();
};

void PageTablesTest::everyPageTableHolds_data()
{
    QTest::addColumn<QStringList>("problems");
    const auto add = [](const auto& tables) {
        QTest::newRow(tables.table.name) << tableProblems(tables.table, bindingsOf(tables));
    };
    add(ethernetSettingsPage::tables());
    add(ethernetOutPage::tables());
    add(WiFisettingsPage::tables());
    add(loraSettingsPage::tables());
    add(rs232SettingsPage::tables());
}

void PageTablesTest::everyPageTableHolds()
{
    QFETCH(QStringList, problems);
    QCOMPARE(problems, QStringList());
}

void PageTablesTest::eachSlipIsFound_data()
{
    QTest::addColumn<QStringList>("problems");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("none") << tableProblems(goodTable(), goodBindings) << QStringList();
    PageTable t = goodTable();
    t.controls = rowsWithoutSave;
    t.fieldLabels = {};
    t.tabOrder = {};
    t.leaveRules = {};
    t.loadLeaveOrder = {};
    t.switchRule = nullptr;
    QTest::newRow("no SAVE") << tableProblems(t, {}) << QStringList{"SAVE saveDataBtn is no control"};
    t.controls = rowsWithChildBeforePanel;
    QTest::newRow("child before its panel")
        << tableProblems(t, {}) << QStringList{"ipAddress: its parent panel is no control listed before it"};
    t.controls = rowsWithBoxAsParent;
    QTest::newRow("parent not a panel") << tableProblems(t, {}) << QStringList{"ipL: its parent ipAddress is no panel"};
    t.controls = rowsWithTwins;
    QTest::newRow("name twice") << tableProblems(t, {}) << QStringList{"saveDataBtn is listed twice"};
    t.controls = rowsWithBadStarts;
    t.fieldLabels = goodFieldLabels;
    QTest::newRow("initial item and value")
        << tableProblems(t, {})
        << QStringList{"list: its initial item is not in its list", "spin: its initial value is outside its range"};

    t = goodTable();
    t.tabOrder = tabOrderWithTypo;
    QTest::newRow("tab order typo") << tableProblems(t, goodBindings)
                                    << QStringList{"the tab order's ipAdress is no control"};
    t.tabOrder = tabOrderWithLabel;
    QTest::newRow("tab order label") << tableProblems(t, goodBindings)
                                     << QStringList{"the tab order's ipL is a control of another kind"};
    t = goodTable();
    t.fieldLabels = spinLabelOnly;
    QTest::newRow("list without a label") << tableProblems(t, goodBindings) << QStringList{"list has no field label"};
    t.fieldLabels = labelsSwapped;
    QTest::newRow("label and list swapped")
        << tableProblems(t, goodBindings)
        << QStringList{"the field label list is a control of another kind",
                       "the labelled control listL is a control of another kind", "list has no field label"};
    t = goodTable();
    t.leaveRules = leaveRulesSwapped;
    QTest::newRow("leave rule swapped") << tableProblems(t, goodBindings)
                                        << QStringList{"the leave rule's box ipL is a control of another kind",
                                                       "the leave rule's hint ipAddress is a control of another kind",
                                                       "the load step's box ipAddress has no leave rule"};
    t = goodTable();
    t.loadLeaveOrder = loadOrderWithoutRule;
    QTest::newRow("load order without rule")
        << tableProblems(t, goodBindings) << QStringList{"the load step's box dhcpSwitch has no leave rule"};
    t = goodTable();
    t.switchRule = &switchOnTheList;
    QTest::newRow("switch rule on a list")
        << tableProblems(t, goodBindings) << QStringList{"the switch rule's switch list is a control of another kind"};
    QTest::newRow("binding of another kind")
        << tableProblems(goodTable(), {{"ipAddress", FieldRule::Switch}})
        << QStringList{"the field binding's ipAddress is a control of another kind"};
    QTest::newRow("binding typo") << tableProblems(goodTable(), {{"sipn", FieldRule::SpinValue}})
                                  << QStringList{"the field binding's sipn is no control"};
    QTest::newRow("bound twice") << tableProblems(goodTable(),
                                                  {{"ipAddress", FieldRule::Text}, {"ipAddress", FieldRule::Integer}})
                                 << QStringList{"ipAddress is bound to two fields"};
}

void PageTablesTest::eachSlipIsFound()
{
    QFETCH(QStringList, problems);
    QFETCH(QStringList, expected);
    QCOMPARE(problems, expected);
}

QTEST_GUILESS_MAIN(PageTablesTest)
#include "page_tables_test.moc"
