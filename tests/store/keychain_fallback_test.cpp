// SPDX-License-Identifier: MIT
// The keychain source where no keychain answers: a session bus that does not
// exist, or one that takes the connection and never replies. Either way the
// store seals with the key file after at most a few seconds.
#include "store_test_support.h"
#include "support/silent_bus.h"

#include "core/seal_key_ready.h"
#include "store/passphrase_seal.h"
#include "store/settings_store.h"
#include "ui/keychain/keychain_key_source.h"
#include "ui/keychain/seal_key_source.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

namespace Kelvaron::StoreTest {
namespace {

std::string passwordColumn()
{
    return RawDatabase("settings.db").text("SELECT password FROM wifi_config;").value_or("<no row>");
}

TEST(KeychainFallback, KeyFileSealsWhenNoKeychainAnswers)
{
    TemporaryWorkingDirectory workingDirectory;
    installKeychainKeySource();
    WiFiConfig wifi;
    wifi.password = "Copper-Meadow-2207";

    const auto save = captureOutput([&] { EXPECT_TRUE(saveWiFiConfig("settings.db", wifi)); });
    EXPECT_EQ(save.err, "");
    EXPECT_TRUE(passwordColumn().starts_with("kelvaron-sealed:file:")) << passwordColumn();

    // The keychain is given up for the process: the next save does not wait again.
    EXPECT_FALSE(installedKeySource()->key(KeyUse::Seal).key);
    WiFiConfig loaded;
    EXPECT_TRUE(loadWiFiConfig("settings.db", loaded));
    EXPECT_EQ(loaded, wifi);

    // A value the keychain sealed cannot open now: the load fails and says so.
    const std::string otherKeys = sealWithKey(wifi.password, "keychain", SecretKey::random());
    RawDatabase("settings.db").execWithText("UPDATE wifi_config SET password = ?;", otherKeys);
    WiFiConfig untouched;
    untouched.ssid = "kept";
    const auto load = captureOutput([&] { EXPECT_FALSE(loadWiFiConfig("settings.db", untouched)); });
    EXPECT_TRUE(load.err.starts_with("Failed to open protected WiFi password: the keychain ")) << load.err;
    EXPECT_EQ(load.err.find(wifi.password), std::string::npos);
    EXPECT_EQ(untouched.ssid, "kept");
    EXPECT_EQ(untouched.password, "");
}

// The window's source never runs a local event loop: a key wanted without
// asking ahead (a slip in the window's steps) is answered at once, without a
// key, and nothing else of the application runs inside the call.
TEST(KeychainFallback, WindowsSourceNeverWaitsInALocalLoop)
{
    installSealKeySource();
    bool ranInside = false;
    QTimer::singleShot(0, [&ranInside] { ranInside = true; });
    const KeyResult result = installedKeySource()->key(KeyUse::Seal);
    EXPECT_FALSE(ranInside) << "an event ran inside key()";
    EXPECT_FALSE(result.key);
    EXPECT_EQ(result.problem, "the keychain was not asked ahead");
    QCoreApplication::processEvents();
}

// The window closed while the keychain is still being asked: the program
// ends without waiting for it, and nothing is left to run after the
// application has gone (the sanitizer run would report it). Keep this test last.
TEST(KeychainFallback, ProgramMayEndWhileTheKeychainIsAsked)
{
    installKeySource(std::make_unique<KeychainKeySource>());
    QObject window;
    bool called = false;
    whenSealKeyReady(KeyUse::Seal, &window, [&called] { called = true; });
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace Kelvaron::StoreTest

// With --silent-bus the session bus is one that never answers; otherwise the
// bus address from the environment is used (the test sets one that does not exist).
int main(int argc, char** argv)  // NOLINT(bugprone-exception-escape): an exception fails the test
{
    using namespace Kelvaron::StoreTest;
    const bool silent = argc > 1 && std::string(argv[1]) == "--silent-bus";
    TemporaryDirectory scratch("kelvaron-fallback");
    ::setenv("HOME", scratch.path().c_str(), 1);
    ::unsetenv("XDG_DATA_HOME");
    std::optional<Kelvaron::Test::SilentBus> bus;
    if (silent) {
        bus.emplace(scratch.path() / "bus");
        ::setenv("DBUS_SESSION_BUS_ADDRESS", bus->address().c_str(), 1);
    }
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
