// SPDX-License-Identifier: MIT
// Two windows on one settings.db: a page does not overwrite what another
// window saved after the page opened. Its SAVE says so and writes nothing; a
// second SAVE replaces the other window's values; with nothing changed
// elsewhere every SAVE goes through. A page that could not read the row at
// all treats it the same way. Every page, a real file.
#include "page_cases.h"
#include "page_test_support.h"

#include "store/busy_wait.h"
#include "support/lock_holder.h"
#include "ui/look/style.h"

#include <QtTest>

using namespace Kelvaron;
using namespace Kelvaron::Test;
using namespace std::chrono_literals;

namespace {

// What the page's messages call its interface.
QString interfaceOf(const PageCase& page)
{
    const std::string table = page.table;
    return table == "ethernet_in_config" ? "Ethernet in"
           : table == "ethernet_config"  ? "Ethernet out"
           : table == "wifi_config"      ? "Wi-Fi"
           : table == "lora_config"      ? "LoRa"
                                         : "RS232";
}

QString changedElsewhere(const PageCase& page)
{
    return QStringLiteral("NOT SAVED: %1 was changed by another window since this page opened. Open the page "
                          "again to see the stored values, or press SAVE again to replace them.")
        .arg(interfaceOf(page));
}

// What the first SAVE says on a page that could not read the stored row.
QString notRead(const PageCase& page)
{
    return QStringLiteral("NOT SAVED: the stored %1 settings were not read when this page opened. Open the page "
                          "again to see them, or press SAVE again to replace them with what the page shows.")
        .arg(interfaceOf(page));
}

QColor colourOf(QLabel* label) { return label->palette().color(QPalette::WindowText); }

// SAVE, and what the page then says.
QString saved(SettingsPage& page)
{
    outputOf([&] { clickSave(page); });
    if (!QTest::qWaitFor([&] { return !page.working(); }))
        return QStringLiteral("still waiting for the keychain");
    return statusOf(page)->text();
}

}  // namespace

class LostUpdateTest : public QObject {
    Q_OBJECT

private slots:
    // Opened on no settings; another program then stores a row.
    void rowMadeSinceOpening_data() { addPageRows(); }
    void rowMadeSinceOpening()
    {
        QFETCH(const PageCase*, page);
        TemporaryWorkingDirectory dir;
        auto widget = page->make();
        showAsOpened(*widget);
        QVERIFY(page->storeRow());
        const QStringList other = readRow(page->table, page->columns);
        QVERIFY(!other.isEmpty());

        QCOMPARE(saved(*widget), changedElsewhere(*page));
        QCOMPARE(colourOf(statusOf(*widget)), Style::pageStatusProblem);
        QCOMPARE(readRow(page->table, page->columns), other);

        QCOMPARE(saved(*widget), QString("SAVED"));
        QCOMPARE(readRow(page->table, page->columns), page->freshRow);
        QCOMPARE(saved(*widget), QString("SAVED"));  // it expects what it wrote
    }

    // Opened while another program held settings.db past the wait: the page
    // read nothing and shows empty boxes, so its first SAVE writes nothing and
    // says why; a second SAVE replaces the stored row with what it shows.
    void rowNotReadAtOpening_data() { addPageRows(); }
    void rowNotReadAtOpening()
    {
        QFETCH(const PageCase*, page);
        TemporaryWorkingDirectory dir;
        QVERIFY(page->storeRow());
        const QStringList stored = readRow(page->table, page->columns);
        auto widget = page->make();
        {
            LockHolder lock;
            setBusyWait(200ms);
            outputOf([&] { showAsOpened(*widget); });
            setBusyWait(defaultBusyWait);
        }
        QVERIFY2(statusOf(*widget)->text().startsWith("SETTINGS NOT READ: "), qPrintable(statusOf(*widget)->text()));

        QCOMPARE(saved(*widget), notRead(*page));
        QCOMPARE(colourOf(statusOf(*widget)), Style::pageStatusProblem);
        QCOMPARE(readRow(page->table, page->columns), stored);

        QCOMPARE(saved(*widget), QString("SAVED"));
        QCOMPARE(readRow(page->table, page->columns), page->freshRow);
    }

    // Two pages open on one stored row; the second changes a box and saves.
    void twoPagesOnOneRow_data() { addPageRows(true); }
    void twoPagesOnOneRow()
    {
        QFETCH(const PageCase*, page);
        TemporaryWorkingDirectory dir;
        QVERIFY(page->storeRow());
        const QStringList atOpening = readRow(page->table, page->columns);
        auto first = page->make();
        showAsOpened(*first);
        auto second = page->make();
        showAsOpened(*second);
        const char* box = page->boxHints.front().first;
        outputOf([&] { typeAndLeave(*second, box, "10.20.30.40"); });
        QCOMPARE(saved(*second), QString("SAVED"));
        const QStringList secondRow = readRow(page->table, page->columns);
        QVERIFY(secondRow != atOpening);

        QCOMPARE(saved(*first), changedElsewhere(*page));
        QCOMPARE(readRow(page->table, page->columns), secondRow);
        QCOMPARE(saved(*first), QString("SAVED"));
        QCOMPARE(readRow(page->table, page->columns), atOpening);
    }

    // The other page saves without changing a value: nothing the first page
    // loaded is gone, so its SAVE goes through, but for the Wi-Fi page, whose
    // passcode the other SAVE sealed anew.
    void unchangedSaveElsewhere_data() { addPageRows(); }
    void unchangedSaveElsewhere()
    {
        QFETCH(const PageCase*, page);
        TemporaryWorkingDirectory dir;
        QVERIFY(page->storeRow());
        auto first = page->make();
        showAsOpened(*first);
        auto second = page->make();
        showAsOpened(*second);
        QCOMPARE(saved(*second), QString("SAVED"));
        const bool resealed = std::string(page->table) == "wifi_config";
        QCOMPARE(saved(*first), resealed ? changedElsewhere(*page) : QString("SAVED"));
        if (resealed)
            QCOMPARE(saved(*first), QString("SAVED"));
    }
};

QTEST_MAIN(LostUpdateTest)
#include "lost_update_test.moc"
