// SPDX-License-Identifier: MIT
// The Wi-Fi page while the keychain is slow to answer (a session bus that takes
// the connection and never replies, so every ask runs to its time limit): the
// window goes on taking input, the page says it is saving or loading, a second
// SAVE on the same values starts no second save, one on changed values saves
// them after the first, and a page left while it waits neither crashes nor
// loses the save.
#include "page_test_support.h"

#include "store/settings_store.h"
#include "support/raw_database.h"
#include "support/silent_bus.h"
#include "ui/keychain/keychain_key_source.h"
#include "ui/pages/page_status.h"
#include "ui/pages/wifi_settings_page.h"

#include <QApplication>
#include <QLabel>
#include <QtTest>

#include <chrono>
#include <cstdlib>

using namespace Kelvaron;
using namespace Kelvaron::Test;

namespace {

// Long enough that the wait is shown, short enough for the suite.
constexpr std::chrono::milliseconds answerTime{800};
constexpr int waitLimitMs = 10000;

// A keychain source that has not asked yet, so its first ask is slow again.
void installSlowKeychain(const std::filesystem::path& lockDirectory)
{
    installKeySource(
        std::make_unique<KeychainKeySource>(answerTime, KeychainKeySource::defaultRetryAfter, lockDirectory));
}

}  // namespace

class KeychainWaitTest : public QObject {
    Q_OBJECT

private slots:
    void init() { dir_ = std::make_unique<TemporaryWorkingDirectory>(); }
    void cleanup()
    {
        installKeySource(nullptr);
        dir_.reset();
    }

    void doubleSaveStartsOneSave()
    {
        WiFisettingsPage page;
        showAsOpened(page);  // loaded with the key file alone
        installSlowKeychain(dir_->path());
        typeAndLeave(page, "ssid", "Workshop");
        typeAndLeave(page, "password", "Copper-Meadow-2207");

        OutputCapture capture;
        clickSave(page);
        clickSave(page);
        // The click came back before the keychain answered, so nothing is saved yet.
        QVERIFY(page.working());
        QCOMPARE(rowCount("wifi_config"), -1);
        QTRY_COMPARE(statusOf(page)->text(), QString("SAVING..."));
        QVERIFY(statusOf(page)->isVisible());

        // Input goes on meanwhile; SAVE pressed on a change is saved after the first.
        auto* port = page.findChild<QLineEdit*>("port");
        port->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(port, "81");
        QCOMPARE(port->text(), QString("81"));
        clickSave(page);

        QTRY_VERIFY_WITH_TIMEOUT(!page.working(), waitLimitMs);
        const Output output = capture.take();
        QCOMPARE(output.out, QByteArray("WiFi config saved successfully.\nWiFi config saved successfully.\n"));
        QCOMPARE(statusOf(page)->text(), QString("SAVED"));
        QCOMPARE(readRow("wifi_config", {"ssid", "port"}), QStringList({"Workshop", "81"}));
        WiFiConfig record;
        QVERIFY(loadWiFiConfig("settings.db", record, true));
        QCOMPARE(record.password, std::string("Copper-Meadow-2207"));
    }

    // The load waits too: the page shows its start values, takes no edits and
    // no SAVE until the stored row is in; `back` still works.
    void openingWaitsWithoutEdits()
    {
        QVERIFY(saveWiFiConfig("settings.db", {"10.1.1.1", "", "", "", "Stored net", "pass", true, "server", 80}));
        installSlowKeychain(dir_->path());
        WiFisettingsPage page;
        OutputCapture capture;
        showAsOpened(page);
        QVERIFY(page.working());
        QTRY_COMPARE(statusOf(page)->text(), QString("LOADING..."));
        QVERIFY(!page.findChild<QWidget*>("ssid")->isEnabled());
        QVERIFY(!page.findChild<QWidget*>("saveDataBtn")->isEnabled());
        QVERIFY(page.back->isEnabled());
        page.saveDataBtn_Click();  // as a click would, were SAVE not disabled
        QCOMPARE(page.findChild<QLineEdit*>("ssid")->text(), QString());

        QTRY_VERIFY_WITH_TIMEOUT(!page.working(), waitLimitMs);
        const Output output = capture.take();
        QCOMPARE(output.out, QByteArray("WiFi config loaded and UI updated.\n"));
        QCOMPARE(page.findChild<QLineEdit*>("ssid")->text(), QString("Stored net"));
        QCOMPARE(page.findChild<QLineEdit*>("password")->text(), QString("pass"));
        QVERIFY(page.findChild<QWidget*>("ssid")->isEnabled());
        QVERIFY(page.findChild<QWidget*>("saveDataBtn")->isEnabled());
        QVERIFY(statusOf(page)->isHidden());
        QCOMPARE(readRow("wifi_config", {"ssid"}), QStringList({"Stored net"}));
    }

    // Keys typed as the page opens, before its load is in (and before the
    // wait shows), are not taken by a box the load then overwrites: the box
    // stays as it was, the stored value comes in, and the focus is where it
    // was once the load is done, also after a wait that disabled the boxes.
    void typingWhileOpeningIsNotTaken_data()
    {
        QTest::addColumn<bool>("slowKeychain");
        QTest::newRow("store answers at once") << false;
        QTest::newRow("keychain slow to answer") << true;
    }
    void typingWhileOpeningIsNotTaken()
    {
        QFETCH(bool, slowKeychain);
        QVERIFY(saveWiFiConfig("settings.db", {"10.1.1.1", "", "", "", "Stored net", "pass", true, "server", 80}));
        if (slowKeychain)
            installSlowKeychain(dir_->path());
        WiFisettingsPage page;
        page.resize(contentArea());
        page.show();  // the load starts: no event is handled before the keys
        page.activateWindow();
        auto* ssid = page.findChild<QLineEdit*>("ssid");
        ssid->setFocus(Qt::MouseFocusReason);
        QVERIFY(page.working());
        QTest::keyClicks(ssid, "typed");
        QTest::mouseDClick(ssid, Qt::LeftButton);
        QCOMPARE(ssid->text(), QString());
        QVERIFY(ssid->isEnabled());  // not greyed before the wait shows
        QVERIFY(QTest::qWaitForWindowActive(&page));
        if (slowKeychain)
            QTRY_COMPARE(statusOf(page)->text(), QString("LOADING..."));

        QTRY_VERIFY_WITH_TIMEOUT(!page.working(), waitLimitMs);
        QCOMPARE(ssid->text(), QString("Stored net"));
        QVERIFY(ssid->hasFocus());
        QTest::keyClick(ssid, Qt::Key_End);  // once loaded, the box takes keys again
        QTest::keyClicks(ssid, " 2");
        QCOMPARE(ssid->text(), QString("Stored net 2"));
    }

    // Going back and opening the page again while the save waits: the save
    // still happens, its result is shown nowhere, and the new page loads it.
    void pageGoneWhileSaving()
    {
        auto page = std::make_unique<WiFisettingsPage>();
        showAsOpened(*page);
        installSlowKeychain(dir_->path());
        typeAndLeave(*page, "ssid", "Saved after leaving");
        clickSave(*page);
        QVERIFY(page->working());
        page.reset();

        WiFisettingsPage reopened;
        showAsOpened(reopened);
        QTRY_VERIFY_WITH_TIMEOUT(!reopened.working(), waitLimitMs);
        QCOMPARE(readRow("wifi_config", {"ssid"}), QStringList({"Saved after leaving"}));
        QCOMPARE(reopened.findChild<QLineEdit*>("ssid")->text(), QString("Saved after leaving"));
    }

    // A page destroyed while its load waits is never loaded into.
    void pageGoneWhileLoading()
    {
        installSlowKeychain(dir_->path());
        auto page = std::make_unique<WiFisettingsPage>();
        const Output output = outputOf([&] {
            showAsOpened(*page);
            page.reset();
            QTest::qWait(int(answerTime.count()) * 2);
        });
        QCOMPARE(output.out, QByteArray());
        QCOMPARE(output.err, QByteArray());
    }

private:
    std::unique_ptr<TemporaryWorkingDirectory> dir_;
};

int main(int argc, char** argv)  // NOLINT(bugprone-exception-escape): an exception fails the test
{
    TemporaryDirectory scratch("kelvaron-keychain-wait");
    SilentBus bus(scratch.path() / "bus");
    ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
    QApplication application(argc, argv);
    KeychainWaitTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "keychain_wait_test.moc"
