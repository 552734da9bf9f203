// The keychain key source against a real gnome-keyring in a private D-Bus
// session (run_with_keyring.sh). The tests run in order and share the
// keychain and the process-wide key sources, as one program's life would.
#include "store_test_support.h"

#include "store/key_file_source.h"
#include "store/passphrase_seal.h"
#include "store/settings_store.h"
#include "ui/keychain_key_source.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>
#include <qt6keychain/keychain.h>

namespace Kelvaron::StoreTest {
namespace {

// What the keychain holds for the seal key, read past the source under test.
std::optional<QByteArray> keychainEntry()
{
    auto* job = new QKeychain::ReadPasswordJob(QString::fromLatin1(KeychainKeySource::serviceName));
    job->setKey(QString::fromLatin1(KeychainKeySource::entryName));
    std::optional<QByteArray> entry;
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job* finished) {
        if (finished->error() == QKeychain::NoError)
            entry = static_cast<QKeychain::ReadPasswordJob*>(finished)->binaryData();
        loop.quit();
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    job->start();
    loop.exec();
    return entry;
}

std::string passwordColumn(const std::string& path)
{
    return RawDatabase(path).text("SELECT password FROM wifi_config;").value_or("<no row>");
}

WiFiConfig wifiWith(const std::string& passphrase)
{
    WiFiConfig wifi;
    wifi.ssid = "plant-floor";
    wifi.password = passphrase;
    return wifi;
}

class Keychain : public ::testing::Test {
protected:
    TemporaryWorkingDirectory workingDirectory;
};

TEST_F(Keychain, OpeningWithoutAKeyDoesNotMakeOne)
{
    KeychainKeySource source;
    const KeyResult result = source.key(KeyUse::Open);
    EXPECT_FALSE(result.key);
    EXPECT_EQ(result.problem, "no key in the keychain");
    EXPECT_FALSE(keychainEntry());
}

TEST_F(Keychain, InstalledSourceSealsWithTheKeychainAndFileSealedValuesStillOpen)
{
    // Before the keychain is installed the key file seals.
    captureOutput([] { ASSERT_TRUE(saveWiFiConfig("before.db", wifiWith("Pelican-Orbit-1177"))); });
    EXPECT_TRUE(passwordColumn("before.db").starts_with("kelvaron-sealed:file:"));

    installKeychainKeySource();
    captureOutput([] { ASSERT_TRUE(saveWiFiConfig("after.db", wifiWith("Walnut-Comet-6042"))); });
    EXPECT_TRUE(passwordColumn("after.db").starts_with("kelvaron-sealed:keychain:")) << passwordColumn("after.db");
    EXPECT_EQ(readFileBytes("after.db").value_or("").find("Walnut-Comet-6042"), std::string::npos);

    const std::optional<QByteArray> entry = keychainEntry();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->size(), static_cast<qsizetype>(SecretKey::size));

    const std::pair<const char*, const char*> saved[] = {{"before.db", "Pelican-Orbit-1177"},
                                                         {"after.db", "Walnut-Comet-6042"}};
    for (const auto& [path, passphrase] : saved) {
        WiFiConfig loaded;
        const auto load = captureOutput([&] { EXPECT_TRUE(loadWiFiConfig(path, loaded)); });
        EXPECT_EQ(load.err, "");
        EXPECT_EQ(loaded, wifiWith(passphrase)) << path;
    }
}

TEST_F(Keychain, KeyOutlivesTheProcessThatMadeIt)
{
    // A new source stands for the next start of the program: it reads the
    // key the earlier one stored and opens what that one sealed.
    KeychainKeySource earlier;
    const KeyResult sealing = earlier.key(KeyUse::Seal);
    ASSERT_TRUE(sealing.key) << sealing.problem;
    const std::string sealed = sealWithKey("Juniper-Delta-3390", KeychainKeySource::sourceTag, *sealing.key);

    KeychainKeySource later;
    const KeyResult opening = later.key(KeyUse::Open);
    ASSERT_TRUE(opening.key) << opening.problem;
    const OpenedPassphrase opened = openWithKey(sealed, *opening.key);
    EXPECT_EQ(opened.status, OpenStatus::Opened);
    EXPECT_EQ(opened.plain, "Juniper-Delta-3390");
}

TEST_F(Keychain, ValueSealedWithAnotherKeychainKeyFails)
{
    captureOutput([] { ASSERT_TRUE(saveWiFiConfig("settings.db", wifiWith("Saffron-Kite-7731"))); });
    const std::string otherKeys = sealWithKey("Saffron-Kite-7731", "keychain", SecretKey::random());
    RawDatabase("settings.db").execWithText("UPDATE wifi_config SET password = ?;", otherKeys);
    WiFiConfig config = wifiWith("untouched");
    const auto load = captureOutput([&] { EXPECT_FALSE(loadWiFiConfig("settings.db", config)); });
    EXPECT_EQ(load.err,
              "Failed to open protected WiFi password: the stored value does not open with the keychain key\n");
    EXPECT_EQ(config, wifiWith("untouched"));
}

}  // namespace
}  // namespace Kelvaron::StoreTest

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
