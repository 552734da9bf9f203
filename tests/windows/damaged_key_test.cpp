// SPDX-License-Identifier: MIT
// The DPAPI key file damaged (%APPDATA%\Kelvaron\passphrase.key.dpapi, in a
// Wine prefix of this test's own): the passcode is never sealed with the
// plain key file instead. The store, the Wi-Fi page and what CONFIGURE sends
// say so and what to do; once the file is moved aside, the next SAVE makes a
// new DPAPI key. Runs under Wine in the cross build.
#include "support/raw_database.h"
#include "support/store_settled.h"
#include "support/temp_dir.h"

#include "document/device_config.h"
#include "store/dpapi_key_source.h"
#include "store/key_file_source.h"
#include "store/passphrase_seal.h"
#include "store/settings_store.h"
#include "ui/keychain/seal_key_source.h"
#include "ui/pages/wifi_settings_page.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

using namespace Kelvaron;
using Kelvaron::Test::RawDatabase;
using Kelvaron::Test::storeSettled;
using Kelvaron::Test::TemporaryWorkingDirectory;

namespace {

// Drives the seal functions, the settings store and a shown Wi-Fi page against a key file that
// exists but cannot be used. Every test starts from the same state: init gives it a working
// directory of its own and writes the bad key file, and cleanup takes both away. The helpers type
// and click as a user would, then read the result from the page's status label and straight from
// the database row. The key files lie outside the temporary directory, so they are shared between
// tests and must be removed by name.
const std::filesystem::path keyDirectory = DpapiKeySource::defaultDirectory();
const std::filesystem::path dpapiKeyFile = keyDirectory / DpapiKeySource::fileName;
const std::filesystem::path plainKeyFile = keyDirectory / KeyFileSource::fileName;
const QString whatToDo = "Move the damaged key file";

// The folder is made first because an ofstream creates a file but not its parents. The stream is a
// temporary, so the text is flushed and the file closed when the statement ends.
void damageTheKeyFile()
{
    std::filesystem::create_directories(keyDirectory);
    std::ofstream(dpapiKeyFile, std::ios::binary | std::ios::trunc) << "no longer a protected key";
}

QString statusText(QWidget& page) { return page.findChild<QLabel*>("saveStatusL")->text(); }

// The Wi-Fi row's column as text; nullopt without a file, table or row.
std::optional<std::string> stored(const char* column)
{
    if (!std::filesystem::exists(settingsDatabasePath))
        return std::nullopt;
    RawDatabase db(settingsDatabasePath);
    // The database file can exist before the Wi-Fi table does, and selecting from a missing table
    // would be an SQL error instead of "nothing stored".
    if (db.value("SELECT count(*) FROM sqlite_master WHERE name = 'wifi_config';") == "0")
        return std::nullopt;
    // A column name cannot be a bound parameter, so it is joined into the SQL; callers pass
    // literals such as "ssid".
    return db.text(std::string("SELECT ") + column + " FROM wifi_config WHERE id = 1;");
}

// Returns void because a failing QVERIFY leaves the function with a plain return.
void showAsOpened(QWidget& page)
{
    page.resize(900, 700);
    page.show();
    // Keyboard focus takes effect only in an active window, and typeAndLeave depends on it.
    page.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    // Opening the page may set off store work, which must be finished before a test reads the
    // status or types.
    QVERIFY(storeSettled());
}

// Moving the focus to the SAVE button makes the line edit lose it, which is when QLineEdit emits
// editingFinished; setting the text directly would skip the key events as well.
void typeAndLeave(QWidget& page, const char* boxName, const QString& text)
{
    auto* box = page.findChild<QLineEdit*>(boxName);
    QVERIFY2(box, boxName);
    box->setFocus(Qt::MouseFocusReason);
    box->clear();
    QTest::keyClicks(box, text);
    page.findChild<QWidget*>("saveDataBtn")->setFocus(Qt::MouseFocusReason);
}

void clickSave(QWidget& page)
{
    QTest::mouseClick(page.findChild<QWidget*>("saveDataBtn"), Qt::LeftButton);
    QVERIFY(storeSettled());
}

}  // namespace

class DamagedKeyTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(!keyDirectory.empty());
        // Installed once for all tests, while the key file beneath it is rewritten before each.
        installSealKeySource();
    }
    void init()
    {
        dir_ = std::make_unique<TemporaryWorkingDirectory>();
        damageTheKeyFile();
    }
    void cleanup()
    {
        dir_.reset();
        // remove returns false for a file that is not there, so a test that left no plain key file
        // passes through here quietly.
        std::filesystem::remove(dpapiKeyFile);
        std::filesystem::remove(plainKeyFile);
    }

    void saveSaysWhatToDoAndSealsNothing();
    void pageSaveSaysWhatToDo();
    void storedPasscodeOnThePageAndInConfigure();
    void movedAsideTheNextSaveMakesANewKey();

private:
    std::unique_ptr<TemporaryWorkingDirectory> dir_;
};

// The store's save of a typed passcode: refused, the reason naming the file.
void DamagedKeyTest::saveSaysWhatToDoAndSealsNothing()
{
    const SealedPassphrase sealed = sealPassphrase("Juniper-Delta-3390");
    QVERIFY(!sealed.column);
    QVERIFY2(!sealed.problem.empty(), sealed.problem.c_str());

    WiFiConfig wifi;
    wifi.ssid = "Site-North";
    wifi.password = "Juniper-Delta-3390";
    const SaveReport report = saveWiFiConfigReported(settingsDatabasePath, wifi);
    QVERIFY(!report.saved);
    const QString reason = QString::fromStdString(report.reason);
    QVERIFY2(reason.startsWith("The Wi-Fi passcode could not be protected ("), qPrintable(reason));
    QVERIFY2(reason.contains(whatToDo), qPrintable(reason));
    QVERIFY2(reason.contains(QString::fromStdWString(dpapiKeyFile.wstring())), qPrintable(reason));
    QVERIFY2(reason.contains("the Wi-Fi passcode must be entered again"), qPrintable(reason));
    QVERIFY(!std::filesystem::exists(plainKeyFile));
    // The refusal covers the whole record: the SSID, which needs no key, is not stored either.
    QVERIFY(!stored("ssid"));
}

// The technician types a passcode and presses SAVE: NOT SAVED, with what to do.
void DamagedKeyTest::pageSaveSaysWhatToDo()
{
    WiFisettingsPage page;
    showAsOpened(page);
    typeAndLeave(page, "ssid", "Site-North");
    typeAndLeave(page, "password", "Juniper-Delta-3390");
    clickSave(page);
    QVERIFY2(statusText(page).startsWith("NOT SAVED"), qPrintable(statusText(page)));
    QVERIFY2(statusText(page).contains(whatToDo), qPrintable(statusText(page)));
    QVERIFY(!std::filesystem::exists(plainKeyFile));
    QVERIFY(!stored("ssid"));
}

// A passcode sealed with the DPAPI key before it was damaged: the page and
// CONFIGURE's document say what to do; SAVE with the box empty keeps it.
void DamagedKeyTest::storedPasscodeOnThePageAndInConfigure()
{
    // This test calls SecretKey::random and sealWithKey itself, and libsodium must be initialised
    // before use.
    QVERIFY(startSodium());
    WiFiConfig wifi;
    wifi.ssid = "Site-North";
    // Saved without a passcode, so the damaged key does not stand in the way; it creates the row
    // that the UPDATE below needs.
    QVERIFY(saveWiFiConfigKeepingPassphrase(settingsDatabasePath, wifi).saved);
    // The random key is dropped at the end of this statement, so nothing can open the value again,
    // while its tag still names the DPAPI source.
    const std::string sealed = sealWithKey("Juniper-Delta-3390", DpapiKeySource::sourceTag, SecretKey::random());
    RawDatabase(settingsDatabasePath).execWithText("UPDATE wifi_config SET password = ?;", sealed);

    const LoadedRecords document = loadDeviceRecordsReported(settingsDatabasePath);
    // Just one record fails: the damaged key must not stop the other interfaces from loading.
    QCOMPARE(document.failed.size(), std::size_t{1});
    QCOMPARE(document.failed.front().interfaceName, std::string("Wi-Fi"));
    const QString reason = QString::fromStdString(document.failed.front().reason);
    QVERIFY2(reason.startsWith("The stored Wi-Fi passcode cannot be opened on this computer ("), qPrintable(reason));
    QVERIFY2(reason.contains(whatToDo), qPrintable(reason));

    WiFisettingsPage page;
    showAsOpened(page);
    QVERIFY2(statusText(page).startsWith("PASSCODE NOT READ: "), qPrintable(statusText(page)));
    QVERIFY2(statusText(page).contains(whatToDo), qPrintable(statusText(page)));
    // Only the SSID is typed; the passcode box stays untouched, which is what makes SAVE keep the
    // stored value.
    typeAndLeave(page, "ssid", "Site-South");
    clickSave(page);
    QCOMPARE(statusText(page), QString("SAVED, STORED PASSCODE KEPT"));
    QCOMPARE(stored("ssid"), std::optional<std::string>("Site-South"));
    // Compared with the exact sealed text, so sealing it anew or clearing it would fail here.
    QCOMPARE(stored("password"), std::optional<std::string>(sealed));
    QVERIFY(!std::filesystem::exists(plainKeyFile));
}

// Renaming leaves no file under the expected name, so the source sees a first use, not damage, and
// may make a key.
void DamagedKeyTest::movedAsideTheNextSaveMakesANewKey()
{
    const std::filesystem::path aside = keyDirectory / L"passphrase.key.dpapi.damaged";
    std::filesystem::rename(dpapiKeyFile, aside);
    WiFisettingsPage page;
    showAsOpened(page);
    typeAndLeave(page, "password", "Juniper-Delta-3390");
    clickSave(page);
    QCOMPARE(statusText(page), QString("SAVED"));
    // value_or turns a missing row into an empty string, which fails the prefix check. The prefix
    // carries the source's tag, so a value sealed with the plain key file would not match.
    QVERIFY(stored("password").value_or("").starts_with("kelvaron-sealed:dpapi:"));
    QVERIFY(std::filesystem::exists(dpapiKeyFile));
    QVERIFY(!std::filesystem::exists(plainKeyFile));
    WiFiConfig loaded;
    // The round trip shows that the new key also opens what it sealed.
    QVERIFY(loadWiFiConfig(settingsDatabasePath, loaded, true));
    QCOMPARE(loaded.password, std::string("Juniper-Delta-3390"));
    // cleanup knows only the two regular key file names, so the renamed copy is removed here.
    std::filesystem::remove(aside);
}

// The page is a real widget and needs the QApplication this macro creates; QTEST_GUILESS_MAIN
// would not do.
QTEST_MAIN(DamagedKeyTest)
#include "damaged_key_test.moc"
