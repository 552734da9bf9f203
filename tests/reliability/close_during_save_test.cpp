// SPDX-License-Identifier: MIT
// The real window closed while a Wi-Fi SAVE waits for a slow keychain (a
// session bus that never answers, so the ask runs to its time limit): by the
// close box, SIGTERM or SIGHUP. The window stays until the save is stored and
// then closes, saying meanwhile in its top bar that it waits; a save that
// fails keeps the window open, saying so on its page or, for a page left, in
// the error report, and the top bar no longer says the window closes.
#include "link/link_window.h"
#include "pages/page_test_support.h"
#include "store/busy_wait.h"
#include "store/settings_store.h"
#include "support/lock_holder.h"
#include "support/silent_bus.h"
#include "support/store_settled.h"
#include "ui/app/session_end.h"
#include "ui/keychain/keychain_key_source.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QtTest>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <optional>

using namespace std::chrono_literals;
using namespace Kelvaron;
using namespace Kelvaron::LinkTest;

namespace {

// Long enough that the close comes while the save waits, short enough for the suite.
constexpr std::chrono::milliseconds answerTime{800};

enum class Closing { CloseBox, Terminate, HangUp };

void closeBy(LinkWindow& w, Closing closing)
{
    switch (closing) {
    case Closing::CloseBox:
        QTest::mouseClick(w.find<QWidget>("close"), Qt::LeftButton);
        break;
    case Closing::Terminate:
        std::raise(SIGTERM);
        break;
    case Closing::HangUp:
        std::raise(SIGHUP);
        break;
    }
}

}  // namespace

Q_DECLARE_METATYPE(Closing)

class CloseDuringSaveTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        installKeySource(nullptr);
        setBusyWait(defaultBusyWait);
    }

    void closeWaitsForTheSave_data();
    void closeWaitsForTheSave();
    void failureOfAPageLeft();
};

void CloseDuringSaveTest::closeWaitsForTheSave_data()
{
    QTest::addColumn<Closing>("closing");
    QTest::addColumn<bool>("locked");  // another program holds settings.db past the wait
    QTest::newRow("close box") << Closing::CloseBox << false;
    QTest::newRow("SIGTERM") << Closing::Terminate << false;
    QTest::newRow("SIGHUP") << Closing::HangUp << false;
    QTest::newRow("close box, save fails") << Closing::CloseBox << true;
    QTest::newRow("SIGTERM, save fails") << Closing::Terminate << true;
}

void CloseDuringSaveTest::closeWaitsForTheSave()
{
    QFETCH(Closing, closing);
    QFETCH(bool, locked);
    LinkWindow w({});
    const CloseAtSessionEnd sessionEnd(w.window);
    w.find<QAbstractButton>("wifiBtn")->click();
    QVERIFY(Test::storeSettled());
    auto* page = w.find<QWidget>("WiFisettingsPage");
    page->findChild<QLineEdit*>("ssid")->setText("Workshop");
    page->findChild<QLineEdit*>("password")->setText("Copper-Meadow-2207");
    installKeySource(std::make_unique<KeychainKeySource>(answerTime, KeychainKeySource::defaultRetryAfter,
                                                         std::filesystem::current_path()));
    std::optional<Test::LockHolder> lock;
    if (locked) {
        lock.emplace();
        setBusyWait(300ms);
    }

    QTest::mouseClick(page->findChild<QWidget*>("saveDataBtn"), Qt::LeftButton);
    QTest::qWait(100);
    closeBy(w, closing);
    QTest::qWait(50);  // a signal reaches the window through its event loop
    QVERIFY2(w.window.isVisible(), "the window went before the save was done");
    QCOMPARE(Test::rowCount("wifi_config"), -1);
    auto* closeWait = w.find<QLabel>("closeWaitL");
    QVERIFY(closeWait->isVisible());
    QCOMPARE(closeWait->text(), QString("SAVING... THE WINDOW CLOSES WHEN DONE"));

    QLabel* status = page->findChild<QLabel*>("saveStatusL");
    if (!locked) {
        QTRY_VERIFY_WITH_TIMEOUT(!w.window.isVisible(), 10000);
        QCOMPARE(Test::readRow("wifi_config", {"ssid"}), QStringList({"Workshop"}));
        WiFiConfig stored;
        QVERIFY(loadWiFiConfig("settings.db", stored, true));
        QCOMPARE(stored.password, std::string("Copper-Meadow-2207"));
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(status->text().startsWith("NOT SAVED: "), 10000);
    QVERIFY(w.window.isVisible());  // the technician sees the save failed
    QVERIFY(closeWait->isHidden());
    QTest::qWait(200);
    QVERIFY(w.window.isVisible());
    lock.reset();
    closeBy(w, closing);  // nothing under way now: the window goes
    QTRY_VERIFY(!w.window.isVisible());
}

// The page is left while its save waits, the window closed, and the save
// fails: with no page to say so, the error report says it, and the window
// stays.
void CloseDuringSaveTest::failureOfAPageLeft()
{
    LinkWindow w({});
    w.find<QAbstractButton>("wifiBtn")->click();
    QVERIFY(Test::storeSettled());
    auto* page = w.find<QWidget>("WiFisettingsPage");
    page->findChild<QLineEdit*>("ssid")->setText("Workshop");
    installKeySource(std::make_unique<KeychainKeySource>(answerTime, KeychainKeySource::defaultRetryAfter,
                                                         std::filesystem::current_path()));
    std::optional<Test::LockHolder> lock(std::in_place);
    setBusyWait(300ms);
    QTest::mouseClick(page->findChild<QWidget*>("saveDataBtn"), Qt::LeftButton);
    QTest::mouseClick(page->findChild<QWidget*>("back"), Qt::LeftButton);
    w.find<QAbstractButton>("wifiBtn")->click();  // a new page in place of the one left
    closeBy(w, Closing::CloseBox);
    // The new page shows no save: only the window says what the close waits for.
    auto* closeWait = w.find<QLabel>("closeWaitL");
    QVERIFY(closeWait->isVisible());
    QVERIFY(w.find<QWidget>("WiFisettingsPage")->findChild<QLabel*>("saveStatusL")->text().isEmpty());

    QMessageBox* report = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT(report = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()), 10000);
    QCOMPARE(report->text(), QString("The Wi-Fi settings were not saved."));
    QVERIFY2(report->informativeText().contains("settings.db is in use by another program"),
             qPrintable(report->informativeText()));
    QVERIFY(w.window.isVisible());
    QVERIFY(closeWait->isHidden());
    QCOMPARE(Test::rowCount("wifi_config"), -1);
    report->buttons().front()->click();
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QVERIFY(w.window.isVisible());
}

int main(int argc, char** argv)  // NOLINT(bugprone-exception-escape): an exception fails the test
{
    Test::TemporaryDirectory scratch("kelvaron-close-during-save");
    Test::SilentBus bus(scratch.path() / "bus");
    ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
    QApplication application(argc, argv);
    // The test goes on after the window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    CloseDuringSaveTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "close_during_save_test.moc"
