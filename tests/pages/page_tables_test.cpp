// SPDX-License-Identifier: MIT
// The check every settings page's rows are held against when the page
// compiles: each kind of slip in a row is found, by the row it is in, so that
// a slip fails the build instead of showing as a null control when the page
// is opened. That the build does fail, naming the row and the problem, the
// probes of page_table_probe.cpp show (CMakeLists.txt).
#include "pages/slip_tables.h"

#include <QtTest>

#include <string>

using namespace Kelvaron;
using namespace Kelvaron::SlipTables;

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

}  // namespace

class PageTablesTest : public QObject {
    Q_OBJECT
private slots:
    void eachSlipIsFound_data();
    void eachSlipIsFound();
};

void PageTablesTest::eachSlipIsFound_data()
{
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("expected");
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
    add("no switch", noSwitch, "dhcpSwitch the page needs one switch for what it hides and shows");
    add("binding of another kind", wrongRule, "ipAddress is bound by the rule of another kind of control");
    add("binding of another record", otherRecord, "ipAddress is bound to another record");
    add("integer rule on a text member", integerRuleOnText,
        "ipAddress is bound by a rule that does not fit its member");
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
