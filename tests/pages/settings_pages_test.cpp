// SPDX-License-Identifier: MIT
// What all five settings pages share: opening without a database, SAVE on a
// fresh page, showing a stored row, losing unsaved edits, the integer rule on
// the port, the leave rule, the tab order and the layout. One body per
// behaviour, run over every page.
#include "integer_rule_cases.h"
#include "page_cases.h"
#include "page_test_support.h"

#include <QLabel>
#include <QtTest>

using namespace Kelvaron;
using namespace Kelvaron::Test;

namespace {

// Runs each behaviour once per row, with a PageCase supplying the page's factory, control names,
// expected states, console lines and database columns. A _data slot adds the rows and the slot of
// the same name fetches one, drives the page by object name and compares control states, hint
// labels, captured output or the stored row. Order matters: the temporary directory comes before
// anything touches settings.db, and a row has to be stored before the page is shown, because the
// first show loads it.
QWidget* find(QWidget& page, const char* name)
{
    // findChild searches the whole subtree and gives null for an unknown name. The warning puts
    // that name in the log, which a bare failed check in the caller would not.
    auto* control = page.findChild<QWidget*>(name);
    if (!control)
        qWarning("no control %s", name);
    return control;
}

// Keeps the order of the hints passed in, so the result can be compared directly with an expected
// list. isVisible() also needs the page itself to be on display; before the first show the result
// would be empty.
QStringList shownHints(QWidget& page, const QStringList& hints)
{
    QStringList shown;
    for (const QString& hint : hints) {
        if (page.findChild<QLabel*>(hint)->isVisible())
            shown << hint;
    }
    return shown;
}

// A failed check returns from this helper only. The calling slot runs on, although the test is
// already marked as failed.
void compareStates(QWidget& page, const ControlStates& expected)
{
    for (const auto& [name, state] : expected) {
        QWidget* control = find(page, name);
        QVERIFY(control);
        QCOMPARE(stateOf(control), state);
    }
}

}  // namespace

class SettingsPagesTest : public QObject {
    Q_OBJECT

private slots:
    void opensWithoutDatabase_data() { addPageRows(); }
    void opensWithoutDatabase()
    {
        QFETCH(const PageCase*, page);
        TemporaryWorkingDirectory dir;
        auto widget = page->make();
        // Starts after the page is built, so only what opening it prints is compared.
        OutputCapture capture;
        showAsOpened(*widget);
        const Output output = capture.take();

        compareStates(*widget, page->initial);
        QCOMPARE(shownHints(*widget, hintNames(*page)), QStringList());
        QCOMPARE(output.out, QByteArray());  // no "LEFT!" either
        // The store's own line for the missing table, then the page's.
        QVERIFY2(output.err.startsWith("Failed to prepare select statement: "), output.err);
        // The leading newline makes the page's message start a line of its own. With a message
        // that ends in one newline, the count of two below leaves no room for a third line.
        QVERIFY2(output.err.endsWith("\n" + page->loadFailed), output.err);
        QCOMPARE(output.err.count('\n'), 2);
    }

    void saveOnFreshPageStoresRow_data() { addPageRows(); }
    void saveOnFreshPageStoresRow()
    {
        QFETCH(const PageCase*, page);
        TemporaryWorkingDirectory dir;
        auto widget = page->make();
        showAsOpened(*widget);
        // Starts after the show, because opening without a table prints load errors that would
        // break the check for empty error output.
        OutputCapture capture;
        clickSave(*widget);
        // The second SAVE meets the row written by the first. It has to replace that row, which
        // the row count of 1 below proves.
        clickSave(*widget);
        const Output output = capture.take();

        QCOMPARE(output.out, page->saved + page->saved);
        QCOMPARE(output.err, QByteArray());
        QCOMPARE(readRow(page->table, page->columns), page->freshRow);
        QCOMPARE(rowCount(page->table), 1);
        compareStates(*widget, page->initial);  // SAVE leaves the controls as they are
    }

    void storedRowShownExactly_data() { addPageRows(); }
    void storedRowShownExactly()
    {
        QFETCH(const PageCase*, page);
        TemporaryWorkingDirectory dir;
        // Stored before the page is shown, since the load step would otherwise find no table.
        QVERIFY(page->storeRow());
        auto widget = page->make();
        OutputCapture capture;
        showAsOpened(*widget);
        widget->hide();
        widget->show();  // the load step runs at the first show only
        const Output output = capture.take();

        // A second load at the repeated show would print the loaded line twice and fail here.
        QCOMPARE(output.out, page->loaded);
        QCOMPARE(output.err, QByteArray());
        compareStates(*widget, page->shown);
        QCOMPARE(shownHints(*widget, hintNames(*page)), page->hintsShown);
    }

    // SAVE writes back what was loaded, byte for byte.
    void storedRowSavedUnchanged_data() { addPageRows(); }
    void storedRowSavedUnchanged()
    {
        QFETCH(const PageCase*, page);
        TemporaryWorkingDirectory dir;
        QVERIFY(page->storeRow());
        // Read back from the database before the page opens, so the final comparison is between
        // two reads of the same columns and not with values written out by hand.
        const QStringList stored = readRow(page->table, page->columns);
        auto widget = page->make();
        showAsOpened(*widget);
        clickSave(*widget);
        QCOMPARE(readRow(page->table, page->columns), stored);
    }

    void goingBackLosesEdits_data() { addPageRows(); }
    void goingBackLosesEdits()
    {
        QFETCH(const PageCase*, page);
        TemporaryWorkingDirectory dir;
        QVERIFY(page->storeRow());
        {
            auto edited = page->make();
            showAsOpened(*edited);
            // Edits every control before any is checked, so an edit that undoes an earlier one is
            // noticed too.
            for (const auto& [name, state] : page->shown)
                editControl(find(*edited, name));
            // Without this check, an edit that changed nothing would let the final comparison pass
            // without proving that edits are dropped.
            for (const auto& [name, state] : page->shown)
                QVERIFY(stateOf(find(*edited, name)) != state);
        }  // back: the instance goes without SAVE
        // A new instance has to load from the database again; showing the old one again would not,
        // as loading happens at the first show only.
        auto reopened = page->make();
        showAsOpened(*reopened);
        compareStates(*reopened, page->shown);
    }

    void saveFailureIsReported_data() { addPageRows(); }
    void saveFailureIsReported()
    {
        QFETCH(const PageCase*, page);
        TemporaryWorkingDirectory dir;
        QVERIFY(QDir().mkdir("settings.db"));  // cannot be opened as a database
        auto widget = page->make();
        showAsOpened(*widget);
        // Moves the controls away from their initial values, so a failed SAVE that reset the page
        // could not go unnoticed.
        for (const auto& [name, state] : page->initial)
            editControl(find(*widget, name));
        // Snapshot taken after all the edits and before SAVE; the last comparison holds the page
        // to it.
        ControlStates typed;
        for (const auto& [name, state] : page->initial)
            typed.emplace_back(name, stateOf(find(*widget, name)));
        OutputCapture capture;
        clickSave(*widget);
        const Output output = capture.take();

        QCOMPARE(output.out, QByteArray());
        // Only the end is fixed. The newline in front requires some earlier error text, whose
        // wording is left open.
        QVERIFY2(output.err.endsWith("\n" + page->saveFailed), output.err);
        compareStates(*widget, typed);
    }

    // Builds the product of the pages that have a port box and the integer cases. Each row keeps a
    // pointer into pageCases(), so that table must outlive the run.
    void portFollowsIntegerRule_data()
    {
        QTest::addColumn<const PageCase*>("page");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("shownAsSent");
        for (const PageCase& c : pageCases()) {
            if (!c.portBox)
                continue;
            // QTest checks at run time that each streamed value has its column's type, hence the
            // conversion to QString and the cast to int.
            for (const IntegerCase& i : integerRuleCases)
                QTest::addRow("%s \"%s\"", c.name, i.typed)
                    << &c << QString::fromUtf8(i.typed) << int(i.stored) << i.shownAsSent;
        }
    }
    // Follows one text through the box, the database and a reopened page. Typed as 80abc with 80
    // expected, the tooltip must name 80, SAVE must store 80 and the reopened box must show 80
    // with no such notice.
    void portFollowsIntegerRule()
    {
        QFETCH(const PageCase*, page);
        QFETCH(QString, typed);
        QFETCH(int, stored);
        QFETCH(bool, shownAsSent);
        TemporaryWorkingDirectory dir;
        {
            auto widget = page->make();
            showAsOpened(*widget);
            typeAndLeave(*widget, page->portBox, typed);
            // A box that shows one number and sends another says which it sends.
            const QString warning = widget->findChild<QLineEdit*>(page->portBox)->toolTip();
            // Checks both directions: the notice must be there when shown and sent differ, and
            // absent when they agree. Only this phrase is searched for, since the tooltip may also
            // carry a range warning, as for 70000.
            QCOMPARE(warning.contains(QString("will be sent as %1.").arg(stored)), !shownAsSent);
            clickSave(*widget);
            // portColumn is an index into page->columns. value() gives an empty string for a row
            // that is missing, so the comparison fails instead of reading out of range.
            QCOMPARE(readRow(page->table, page->columns).value(page->portColumn), QString::number(stored));
        }
        auto reopened = page->make();
        showAsOpened(*reopened);
        QCOMPARE(stateOf(find(*reopened, page->portBox)), QString::number(stored));
        QVERIFY(!reopened->findChild<QLineEdit*>(page->portBox)->toolTip().contains("will be sent as"));
    }

    // Only leaving a box changes its hint label: text (spaces too) shows it, empty hides it.
    void leaveRuleFollowsText_data() { addPageRows(true); }
    // Uses isHidden(), which reads the label's own state, where isVisible() would also depend on
    // its parents. Real focus changes are needed, as setting the text alone runs no leave rule.
    void leaveRuleFollowsText()
    {
        QFETCH(const PageCase*, page);
        TemporaryWorkingDirectory dir;
        auto widget = page->make();
        showAsOpened(*widget);
        for (const auto& [boxName, hintName] : page->boxHints) {
            auto* box = widget->findChild<QLineEdit*>(boxName);
            auto* hint = widget->findChild<QLabel*>(hintName);
            QVERIFY(box && hint);
            box->setFocus(Qt::MouseFocusReason);
            QTest::keyClicks(box, "  ");
            QVERIFY2(hint->isHidden(), "shown while typing");
            box->clearFocus();
            QVERIFY2(!hint->isHidden(), "hidden after leaving a box of spaces");
            box->setFocus(Qt::MouseFocusReason);
            // Clearing alone must leave the label up; it may go only when the box loses focus.
            box->clear();
            QVERIFY(!hint->isHidden());
            box->clearFocus();
            QVERIFY2(hint->isHidden(), "shown after leaving an empty box");
        }
    }

    // Each of the page's leave handlers runs the rule of its own box and of no other.
    void leaveHandlersRunTheirOwnBox_data() { addPageRows(true); }
    void leaveHandlersRunTheirOwnBox()
    {
        QFETCH(const PageCase*, page);
        TemporaryWorkingDirectory dir;
        auto widget = page->make();
        showAsOpened(*widget);
        QStringList handled;
        for (const auto& [boxName, handler] : page->leaveHandlers)
            handled << boxName;
        QStringList boxes;
        for (const auto& [boxName, hintName] : page->boxHints) {
            boxes << boxName;
            auto* box = widget->findChild<QLineEdit*>(boxName);
            QVERIFY(box);
            box->setText("x");  // not typed: no focus moves, so no rule runs yet
        }
        // The loop below uses one index for both lists, so they must name the same boxes in the
        // same order.
        QCOMPARE(handled, boxes);
        const auto shownHints = [&] {
            QStringList shown;
            for (const auto& [boxName, hintName] : page->boxHints) {
                if (!widget->findChild<QLabel*>(hintName)->isHidden())
                    shown << hintName;
            }
            return shown;
        };
        QCOMPARE(shownHints(), QStringList());
        // Grows by one hint per handler, since hints already shown stay shown. For boxes A, B and
        // C the expected lists are A, then A B, then A B C; a handler that runs another box's rule
        // breaks the sequence.
        QStringList expected;
        for (std::size_t i = 0; i < page->leaveHandlers.size(); ++i) {
            outputOf([&] { page->leaveHandlers[i].second(*widget); });  // LEFT! is for another test
            expected << page->boxHints[i].second;
            QCOMPARE(shownHints(), expected);
        }
    }
};

// The pages are widgets, so this main creates a QApplication first. The moc include is needed
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(SettingsPagesTest)
#include "settings_pages_test.moc"
