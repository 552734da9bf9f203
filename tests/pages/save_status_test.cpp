// SPDX-License-Identifier: MIT
// What every settings page says in its status place: "SAVED" for a while after
// a save, "NOT SAVED: " and the store's reason after a failed one until the
// next SAVE or until the page is left, and why the stored record could not be
// read. The diagnostic lines stay as they were. One body per behaviour, run
// over every page and every kind of unfriendly settings.db.
#include "page_cases.h"
#include "page_test_support.h"

#include "support/raw_database.h"
#include "support/store_file_modes.h"
#include "ui/look/style.h"
#include "ui/pages/page_status.h"

#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

#include <sys/stat.h>

#include <fstream>

using namespace Kelvaron;
using namespace Kelvaron::Test;

namespace {

// A working directory where no save can succeed, and how to make it good again.
struct Ground {
    const char* name;
    void (*spoil)();
    void (*mend)();
};

}  // namespace

Q_DECLARE_METATYPE(const Ground*)

namespace {

const Ground badGrounds[] = {
    {"not a database", [] { std::ofstream("settings.db") << "these are notes, not settings\n"; },
     [] { QFile::remove("settings.db"); }},
    {"folder named settings.db",
     [] {
         QFile::remove("settings.db");
         QDir().mkdir("settings.db");
     },
     [] { QDir().rmdir("settings.db"); }},
    {"read-only folder", [] { ::chmod(".", 0555); }, [] { ::chmod(".", 0755); }},
};

void addPageGroundRows()
{
    QTest::addColumn<const PageCase*>("page");
    QTest::addColumn<const Ground*>("ground");
    for (const PageCase& c : pageCases())
        for (const Ground& g : badGrounds)
            QTest::addRow("%s, %s", c.name, g.name) << &c << &g;
}

QColor colourOf(QLabel* label) { return label->palette().color(QPalette::WindowText); }

QString notSaved(const PageCase& page) { return "NOT SAVED: " + QString::fromStdString(page.saveReport().reason); }

}  // namespace

class SaveStatusTest : public QObject {
    Q_OBJECT

private slots:
    // A fresh database is no problem: nothing is said until SAVE.
    void freshPageSaysNothing_data() { addPageRows(); }
    void freshPageSaysNothing()
    {
        QFETCH(const PageCase*, page);
        TemporaryWorkingDirectory dir;
        auto widget = page->make();
        showAsOpened(*widget);
        QVERIFY(statusOf(*widget));
        QVERIFY(statusOf(*widget)->isHidden());
    }

    void failedSaveSaysWhy_data() { addPageGroundRows(); }
    void failedSaveSaysWhy()
    {
        QFETCH(const PageCase*, page);
        QFETCH(const Ground*, ground);
        TemporaryWorkingDirectory dir;
        StoreFileModesEnforced modes;
        auto widget = page->make();
        showAsOpened(*widget);
        ground->spoil();
        for (const auto& [name, state] : page->initial)
            editControl(widget->findChild<QWidget*>(name));
        const Output output = outputOf([&] { clickSave(*widget); });

        QLabel* status = statusOf(*widget);
        QVERIFY(status->isVisible());
        QCOMPARE(status->text(), notSaved(*page));
        QVERIFY2(status->text().size() > QString("NOT SAVED: ").size() + 20, qPrintable(status->text()));
        QCOMPARE(colourOf(status), Style::pageStatusProblem);
        QCOMPARE(output.out, QByteArray());
        QVERIFY2(output.err.endsWith(page->saveFailed), output.err);

        // The next SAVE on good ground says SAVED instead.
        ground->mend();
        clickSave(*widget);
        QCOMPARE(status->text(), QString("SAVED"));
        QCOMPARE(colourOf(status), Style::pageStatusDone);
    }

    // Saved on good ground and then on bad: after the shown time the first
    // pages say nothing again, the others still say why. One wait for all.
    void savedGoesNotSavedStays()
    {
        TemporaryWorkingDirectory dir;
        std::vector<std::unique_ptr<SettingsPage>> saved, failed;
        for (const PageCase& c : pageCases()) {
            saved.push_back(c.make());
            showAsOpened(*saved.back());
            clickSave(*saved.back());
            QCOMPARE(statusOf(*saved.back())->text(), QString("SAVED"));
        }
        badGrounds[0].spoil();
        for (const PageCase& c : pageCases()) {
            failed.push_back(c.make());
            showAsOpened(*failed.back());
            clickSave(*failed.back());
            QCOMPARE(statusOf(*failed.back())->text(), notSaved(c));
        }
        for (auto& page : saved)
            QTRY_VERIFY_WITH_TIMEOUT(statusOf(*page)->isHidden(), int(PageStatus::savedShownFor.count()) * 3);
        for (auto& page : failed)
            QVERIFY(statusOf(*page)->isVisible());
    }

    // A box changed after SAVED ends it at once: SAVED never stands beside a
    // value that is not stored.
    void changeAfterSavedEndsIt_data() { addPageRows(); }
    void changeAfterSavedEndsIt()
    {
        QFETCH(const PageCase*, page);
        TemporaryWorkingDirectory dir;
        auto widget = page->make();
        showAsOpened(*widget);
        clickSave(*widget);
        QCOMPARE(statusOf(*widget)->text(), QString("SAVED"));
        // A text box, or on a page without one its first list.
        auto* box = page->boxHints.empty() ? nullptr : widget->findChild<QLineEdit*>(page->boxHints.front().first);
        auto* list = box ? nullptr : widget->findChild<QComboBox*>();
        QVERIFY(box || list);
        if (box)
            box->setText("10.20.30.40");
        else
            list->setCurrentIndex((list->currentIndex() + 1) % list->count());
        QVERIFY(statusOf(*widget)->isHidden());
        QCOMPARE(readRow(page->table, page->columns), page->freshRow);
    }

    // Going back ends what the page said; the next opening starts silent.
    void leavingEndsTheReport_data() { addPageRows(); }
    void leavingEndsTheReport()
    {
        QFETCH(const PageCase*, page);
        TemporaryWorkingDirectory dir;
        badGrounds[1].spoil();
        auto widget = page->make();
        showAsOpened(*widget);
        clickSave(*widget);
        QVERIFY(statusOf(*widget)->isVisible());
        widget->hide();
        QVERIFY(statusOf(*widget)->isHidden());
        widget->show();
        QVERIFY(statusOf(*widget)->isHidden());
    }

    // A stored record that could not be read is not shown as if it were:
    // the page says so and why, and the boxes keep their start values.
    void unreadRecordSaysWhy_data() { addPageRows(); }
    void unreadRecordSaysWhy()
    {
        QFETCH(const PageCase*, page);
        TemporaryWorkingDirectory dir;
        badGrounds[0].spoil();
        auto widget = page->make();
        const Output output = outputOf([&] { showAsOpened(*widget); });

        QLabel* status = statusOf(*widget);
        QVERIFY(status->isVisible());
        const LoadReport report = page->loadReport();
        QCOMPARE(report.outcome, LoadOutcome::Failed);
        QCOMPARE(status->text(), "SETTINGS NOT READ: " + QString::fromStdString(report.reason));
        QCOMPARE(colourOf(status), Style::pageStatusProblem);
        QVERIFY2(output.err.endsWith(page->loadFailed), output.err);
        for (const auto& [name, state] : page->initial)
            QCOMPARE(stateOf(widget->findChild<QWidget*>(name)), state);
    }

    // A number beyond 32 bits written by another program is not sent as what
    // it wraps to: the load fails, and the page names the column.
    void unusableStoredValueSaysWhere_data() { addPageRows(); }
    void unusableStoredValueSaysWhere()
    {
        QFETCH(const PageCase*, page);
        TemporaryWorkingDirectory dir;
        QVERIFY(page->storeRow());
        const QString column = page->columns.back();
        RawDatabase("settings.db")
            .exec(std::string("UPDATE ") + page->table + " SET " + column.toStdString() + " = 4294967376;");
        auto widget = page->make();
        const Output output = outputOf([&] { showAsOpened(*widget); });

        QLabel* status = statusOf(*widget);
        QVERIFY(status->isVisible());
        QCOMPARE(status->text(), "SETTINGS NOT READ: " + QString::fromStdString(page->loadReport().reason));
        QVERIFY2(status->text().startsWith(
                     QString("SETTINGS NOT READ: settings.db holds a value this tool cannot use in %1.%2;")
                         .arg(page->table, column)),
                 qPrintable(status->text()));
        QVERIFY2(output.err.endsWith(page->loadFailed), output.err);
        for (const auto& [name, state] : page->initial)
            QCOMPARE(stateOf(widget->findChild<QWidget*>(name)), state);
    }
};

QTEST_MAIN(SaveStatusTest)
#include "save_status_test.moc"
