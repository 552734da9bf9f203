// SPDX-License-Identifier: MIT
// Runs after every other test: the suite's shared home and data directory hold
// the secrets tests' passphrase nowhere in plain, and every key file that any
// test made there is private. The sweep first saves and configures with that
// passphrase itself, in the suite's home, so it always has a database and a key
// file to look through, also when it runs alone or first.
#include "canary.h"
#include "secret_scan.h"

#include "document/device_config.h"
#include "store/settings_store.h"
#include "support/temp_dir.h"
#include "support/worked_example.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace Kelvaron::Test {
namespace {

namespace fs = std::filesystem;

bool contains(const std::vector<std::string>& files, const fs::path& file)
{
    return std::find(files.begin(), files.end(), file.string()) != files.end();
}

// A save of all five records with the passphrase, then what CONFIGURE sends,
// in <home>/secrets-sweep: the database and the key file of a real run.
void saveAndConfigure(const fs::path& work)
{
    fs::remove_all(work);
    fs::create_directories(work);
    const std::string db = (work / "settings.db").string();
    DeviceRecords r = workedExampleRecords();
    r.wifi.password = kCanaryPassphrase;
    ASSERT_TRUE(saveSerialConfig(db, r.serial));
    ASSERT_TRUE(saveLoRaConfig(db, r.lora));
    ASSERT_TRUE(saveWiFiConfig(db, r.wifi));
    ASSERT_TRUE(saveEthernetInConfig(db, r.ethernetIn));
    ASSERT_TRUE(saveEthernetOutConfig(db, r.ethernetOut));
    // The document holds the passphrase: it was sealed and opens again.
    EXPECT_NE(buildDeviceConfigJsonFromDB(db, "RS232", "WIFI").find(kCanaryPassphrase), std::string::npos);
}

TEST(SecretsAfterTheSuite, NoPlainPassphraseAndOnlyPrivateKeyFiles)
{
    const fs::path home = KELVARON_SUITE_HOME;
    ASSERT_TRUE(fs::is_directory(home)) << home;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    ASSERT_TRUE(dataHome && fs::path(dataHome).string().starts_with(home.string()))
        << "the key file is not in the home";
    const fs::path work = home / "secrets-sweep";
    saveAndConfigure(work);
    const fs::path keyFile = fs::path(dataHome) / "kelvaron" / "passphrase.key";

    const SecretScan scan = scanFor(home, kCanaryPassphrase);
    EXPECT_TRUE(contains(scan.read, work / "settings.db")) << "the database was not scanned";
    EXPECT_TRUE(contains(scan.read, keyFile)) << "the key file was not scanned";
    EXPECT_GE(scan.bytes, fs::file_size(work / "settings.db") + fs::file_size(keyFile));
    EXPECT_EQ(scan.unread, std::vector<std::string>{});
    EXPECT_EQ(scan.holding, std::vector<std::string>{});
    EXPECT_EQ(keyFilesNotPrivate(home), std::vector<std::string>{});
}

// The scan reads bytes: a passphrase in plain anywhere below is found.
TEST(SecretsAfterTheSuite, ScanFindsAPlainPassphrase)
{
    const TemporaryDirectory dir("kelvaron-sweep");
    fs::create_directories(dir.path() / "deep" / "er");
    writeFileBytes(dir.path() / "deep" / "er" / "notes", "x\n" + kCanaryPassphrase + "\n");
    EXPECT_EQ(filesHolding(dir.path(), kCanaryPassphrase),
              std::vector<std::string>{(dir.path() / "deep" / "er" / "notes").string()});
}

}  // namespace
}  // namespace Kelvaron::Test
