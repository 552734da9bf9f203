// SPDX-License-Identifier: MIT
// The real window while what it waits for does not come: a device on a real
// pseudo-terminal that has stopped reading, and settings.db locked by another
// program (the sqlite3 shell in a process of its own). Meanwhile the window
// keeps handling events (a timer ticks, another page opens), the page or the
// home page says it is working, a second press does nothing, and then the
// outcome comes as it would have come to a window that waited.
#include "link/device_link.h"
#include "link/link_window.h"
#include "link/pty_pair.h"
#include "link/worked_example.h"
#include "store/busy_wait.h"
#include "support/lock_holder.h"
#include "support/raw_database.h"
#include "support/std_capture.h"
#include "support/store_settled.h"
#include "ui/look/style.h"

#include <QDir>
#include <QLineEdit>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

#include <string>

using namespace std::chrono_literals;
using namespace Kelvaron;
using namespace Kelvaron::LinkTest;

namespace {

using Test::LockHolder;

// Ticks while the window's event loop runs; a window that waits on its
// thread holds the count still.
class Heartbeat {
public:
    Heartbeat()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { ++ticks; });
        timer_.start(1);
    }
    // True once the loop has run the timer again, handling events meanwhile.
    bool beats()
    {
        const int before = ticks;
        return QTest::qWaitFor([&] { return ticks > before + 1; }, 10000);
    }
    int ticks = 0;

private:
    QTimer timer_;
};

// The far end's input fills up and the device never reads it: nothing more fits.
void fillTheDevice(const QString& path)
{
    const int fd = ::open(path.toLocal8Bit().constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY);
    QVERIFY(fd >= 0);
    // The kernel moves what it took on to the far end's reader in the
    // background, which makes room again: fill until a pause makes none.
    const char junk[256] = {};
    for (bool took = true; took;) {
        took = false;
        while (::write(fd, junk, sizeof junk) > 0)
            took = true;
        QTest::qWait(100);
    }
    ::close(fd);
}

QString answerText(LinkWindow& w) { return w.find<QLabel>("answerL")->text(); }

// A picture of the window while it waits, for a person to look at, when the
// test run asks for pictures.
void picture(LinkWindow& w, const QString& name)
{
    const QString root = qEnvironmentVariable("KELVARON_SCREENSHOT_DIR");
    if (!root.isEmpty() && QDir(root).mkpath("waits"))
        QVERIFY(w.window.grab().save(QStringLiteral("%1/waits/%2.png").arg(root, name)));
}

}  // namespace

class WindowNeverWaitsTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { setBusyWait(defaultBusyWait); }
    void deviceStopsReading_data();
    void deviceStopsReading();
    void lockHeldDuringSave_data();
    void lockHeldDuringSave();
    void lockHeldDuringPageOpening();
    void lockHeldDuringConfigure();
};

void WindowNeverWaitsTest::deviceStopsReading_data()
{
    QTest::addColumn<int>("endPointBytes");
    QTest::newRow("small document, device full") << 0;
    QTest::newRow("large document") << 300 * 1024;
}

// CONFIGURE to a device that takes nothing: the window goes on, shows
// SENDING..., ignores a second press, and at the deadline reports the
// configuration not sent; no SENT log, and nothing more goes out later.
void WindowNeverWaitsTest::deviceStopsReading()
{
    QFETCH(int, endPointBytes);
    PtyPair device;
    LinkWindow w({device.path()});
    storeWorkedExample();
    if (endPointBytes > 0)
        Test::RawDatabase("settings.db")
            .execWithText("UPDATE ethernet_config SET end_point = ?;",
                          std::string(static_cast<std::size_t>(endPointBytes), 'e'));
    w.select(device.path());
    QTRY_VERIFY(w.connected());
    if (endPointBytes == 0)
        fillTheDevice(device.path());  // once the port is open: opening it empties its queues
    // Long enough to look at the window while it lasts.
    w.find<DeviceLink>("deviceLink")->setWriteDeadline([](std::size_t) { return 4000ms; });
    auto* command = w.find<ConfigureCommand>("configureCommand");
    QSignalSpy over(command, &ConfigureCommand::finished);
    ErrorReports reports("continueButton");
    Heartbeat heartbeat;
    Test::OutputCapture capture;

    w.configBtn->click();
    QTRY_COMPARE(answerText(w), QString("SENDING..."));
    QVERIFY(w.find<QLabel>("answerL")->isVisible());
    picture(w, endPointBytes > 0 ? "sending-large" : "sending-small");
    QVERIFY(heartbeat.beats());
    w.configBtn->click();  // while the line waits: nothing
    w.find<QAbstractButton>("cableBtn")->click();
    QVERIFY(Test::storeSettled());
    auto* page = w.find<QWidget>("ethernetSettingsPage");
    QVERIFY(page->isVisible());
    QCOMPARE(page->findChild<QLineEdit*>("ipAddress")->text(),
             QString::fromStdString(Test::workedExampleRecords().ethernetIn.ip_address));
    QVERIFY(command->busy());
    QTest::mouseClick(page->findChild<QWidget*>("back"), Qt::LeftButton);

    QTRY_VERIFY_WITH_TIMEOUT(!over.isEmpty(), 30000);
    QCOMPARE(over.count(), 1);
    QTRY_COMPARE(reports.texts.size(), 1);
    QVERIFY2(reports.texts[0].contains("could not be sent"), qPrintable(reports.texts[0]));
    QVERIFY2(reports.texts[0].contains("The device stopped taking the configuration"), qPrintable(reports.texts[0]));
    QVERIFY(w.find<QLabel>("answerL")->isHidden());
    QVERIFY(!w.configL->isVisible());
    const Test::Output output = capture.take();
    QVERIFY(!output.out.contains("SENT"));
    QVERIFY(heartbeat.beats());
}

// SAVE while another program holds the file: SAVING... shows, the window goes
// on (another page opens), and once the lock is released the save is made.
// A box changed meanwhile is saved after it when SAVE was pressed again, and
// otherwise the page says that change is not saved: SAVED stands only beside
// the values stored.
void WindowNeverWaitsTest::lockHeldDuringSave_data()
{
    QTest::addColumn<bool>("pressedAgain");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QByteArray>("out");
    const QByteArray saved = "Ethernet config saved successfully.\n";
    QTest::newRow("SAVE pressed again") << true << "8.8.8.8"
                                        << "SAVED" << saved + saved;
    QTest::newRow("no second SAVE") << false << "9.9.9.9"
                                    << "CHANGES NOT SAVED: the values shown at SAVE were stored, not the changes "
                                       "made while saving. Press SAVE to store what the page shows."
                                    << saved;
}

void WindowNeverWaitsTest::lockHeldDuringSave()
{
    QFETCH(bool, pressedAgain);
    QFETCH(QString, stored);
    QFETCH(QString, status);
    QFETCH(QByteArray, out);
    LinkWindow w({});
    storeWorkedExample();
    setBusyWait(60s);  // outlasts the look; the lock is released before
    w.find<QAbstractButton>("cableBtn")->click();
    QVERIFY(Test::storeSettled());
    auto* page = w.find<QWidget>("ethernetSettingsPage");
    auto* dns = page->findChild<QLineEdit*>("dns");
    dns->setText("9.9.9.9");

    std::optional<LockHolder> lock(std::in_place);
    Heartbeat heartbeat;
    QLabel* statusLabel = page->findChild<QLabel*>("saveStatusL");
    auto* save = page->findChild<QWidget*>("saveDataBtn");
    struct Seen {
        bool saving = false, beats = false, stillSaving = false;
        QString status;
        QColor colour;
        QByteArray out;
    } seen;
    {
        Test::OutputCapture capture;  // taken before any check, so that a failure reaches the log
        QTest::mouseClick(save, Qt::LeftButton);
        seen.saving = QTest::qWaitFor([&] { return statusLabel->text() == "SAVING..."; });
        picture(w, "saving-locked");
        seen.beats = heartbeat.beats();
        dns->setText("8.8.8.8");
        if (pressedAgain)
            QTest::mouseClick(save, Qt::LeftButton);
        seen.stillSaving = statusLabel->text() == "SAVING...";
        lock.reset();
        // What the status came to is compared after the capture ends.
        static_cast<void>(QTest::qWaitFor([&] { return statusLabel->text() == status; }, 30000));
        seen.status = statusLabel->text();
        seen.colour = statusLabel->palette().color(QPalette::WindowText);
        Test::storeSettled();
        seen.out = capture.take().out;
    }
    QVERIFY(seen.saving);
    QVERIFY(seen.beats);
    QVERIFY(seen.stillSaving);
    QCOMPARE(seen.status, status);
    QCOMPARE(seen.out, out);
    QCOMPARE(seen.colour, pressedAgain ? Style::pageStatusDone : Style::pageStatusProblem);
    QCOMPARE(dns->text(), QString("8.8.8.8"));
    EthernetInConfig record;
    QVERIFY(loadEthernetInConfig("settings.db", record, true));
    QCOMPARE(QString::fromStdString(record.dns), stored);
}

// A page opened while another program holds the file: LOADING..., its boxes
// wait, `back` and other pages work, and once the lock is released the page
// shows the stored row. A page left meanwhile is never loaded into.
void WindowNeverWaitsTest::lockHeldDuringPageOpening()
{
    LinkWindow w({});
    storeWorkedExample();
    setBusyWait(60s);
    std::optional<LockHolder> lock(std::in_place);
    Heartbeat heartbeat;

    w.find<QAbstractButton>("cableBtn")->click();
    auto* page = w.find<QWidget>("ethernetSettingsPage");
    QLabel* status = page->findChild<QLabel*>("saveStatusL");
    QTRY_COMPARE(status->text(), QString("LOADING..."));
    picture(w, "loading-locked");
    QVERIFY(!page->findChild<QWidget*>("ipAddress")->isEnabled());
    QVERIFY(heartbeat.beats());
    QTest::mouseClick(page->findChild<QWidget*>("back"), Qt::LeftButton);
    QVERIFY(w.find<QWidget>("homePage")->isVisible());
    w.find<QAbstractButton>("cableBtn")->click();  // a new page in place of the one left
    auto* reopened = w.find<QWidget>("ethernetSettingsPage");
    QVERIFY(reopened->isVisible());
    QVERIFY(heartbeat.beats());

    lock.reset();
    QTRY_VERIFY_WITH_TIMEOUT(reopened->findChild<QWidget*>("ipAddress")->isEnabled(), 30000);
    QVERIFY(Test::storeSettled());
    QCOMPARE(reopened->findChild<QLineEdit*>("ipAddress")->text(),
             QString::fromStdString(Test::workedExampleRecords().ethernetIn.ip_address));
    QVERIFY(reopened->findChild<QLabel*>("saveStatusL")->isHidden());
}

// CONFIGURE while another program holds the file: SENDING... on the home
// page, a second press does nothing, and once the lock is released the
// stored configuration goes out once, with its SENT log.
void WindowNeverWaitsTest::lockHeldDuringConfigure()
{
    PtyPair device;
    LinkWindow w({device.path()});
    storeWorkedExample();
    w.select(device.path());
    QTRY_VERIFY(w.connected());
    setBusyWait(60s);
    std::optional<LockHolder> lock(std::in_place);
    auto* command = w.find<ConfigureCommand>("configureCommand");
    QSignalSpy over(command, &ConfigureCommand::finished);
    Heartbeat heartbeat;
    Test::OutputCapture capture;

    w.configBtn->click();
    QTRY_COMPARE(answerText(w), QString("SENDING..."));
    QVERIFY(heartbeat.beats());
    w.configBtn->click();
    QVERIFY(command->busy());
    QCOMPARE(device.received(1, 50), QByteArray());

    lock.reset();
    QTRY_VERIFY_WITH_TIMEOUT(!over.isEmpty(), 30000);
    const QByteArray document = workedExampleDocument();
    QCOMPARE(device.received(document.size() + 1), document + "\n");
    QCOMPARE(device.received(1, 200), QByteArray());  // once
    QCOMPARE(over.count(), 1);
    QCOMPARE(answerText(w), QString("WAITING FOR THE DEVICE..."));  // sent: no verdict yet
    QCOMPARE(capture.take().out.count("--------------------SENT--------------"), 1);
}

QTEST_MAIN(WindowNeverWaitsTest)
#include "window_never_waits_test.moc"
