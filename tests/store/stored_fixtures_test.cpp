// SPDX-License-Identifier: MIT
// The settings files earlier versions wrote, committed as they were written
// (fixtures/README.md): each loads to its records, in the store and in the
// document kelvaron-provision sends, and a save of those records leaves the
// file as it was. A row is added for every schema; none is ever removed.
#include "fixture_records.h"
#include "store_test_support.h"

#include "document/device_config.h"
#include "store/schema_version.h"
#include "store/settings_store.h"

#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Kelvaron {
namespace {

using StoreTest::FixtureRecords;
using StoreTest::RawDatabase;
using StoreTest::TemporaryDirectory;
using StoreTest::TemporaryWorkingDirectory;

struct Fixture {
    int schemaVersion;
    const char* database;  // in fixtures/
    const char* keyFile;   // the test-only key its passcode is sealed with
    FixtureRecords (*records)();
};

const Fixture fixtures[] = {
    {1, "settings-v1.db", "passphrase-v1.key", StoreTest::version1Records},
};

const std::filesystem::path fixtureDirectory = KELVARON_STORE_FIXTURES;

// The key file source's directory, $XDG_DATA_HOME/kelvaron, made before the
// store first asks for a key; each fixture's key is put there in turn.
class FixtureKeyHome : public ::testing::Environment {
public:
    void SetUp() override
    {
        data_.emplace("kelvaron-fixture-data");
        Test::setEnvironment("XDG_DATA_HOME", data_->path().string());
        std::filesystem::create_directory(keyDirectory());
        ::chmod(keyDirectory().c_str(), 0700);
    }
    void TearDown() override { data_.reset(); }

    std::filesystem::path keyDirectory() const { return data_->path() / "kelvaron"; }

private:
    std::optional<TemporaryDirectory> data_;
};

auto* const keyHome = static_cast<FixtureKeyHome*>(::testing::AddGlobalTestEnvironment(new FixtureKeyHome));

// Every table the fixture has and its columns, as the fixture's version wrote them.
using Layout = std::vector<std::pair<std::string, std::vector<std::string>>>;

Layout layoutOf(const std::string& path)
{
    RawDatabase db(path);
    Layout layout;
    for (const auto& table : db.rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name;")) {
        auto& [name, columns] = layout.emplace_back(table.at(0), std::vector<std::string>{});
        for (const auto& column : db.rows("SELECT name FROM pragma_table_info('" + name + "');"))
            columns.push_back(column.at(0));
    }
    return layout;
}

// The values of the layout's columns, each with its storage class. For a
// fixture of today's schema also the tables' definitions and the header:
// all a save could change. (A later version adds columns to an earlier
// fixture's tables and raises its stamp as it saves; the values stay.)
std::string contents(const std::string& path, const Layout& layout, bool withSchema)
{
    RawDatabase db(path);
    std::string text;
    if (withSchema) {
        text = "application_id " + db.value("PRAGMA application_id;") + ", user_version "
               + db.value("PRAGMA user_version;") + "\n";
        for (const auto& table : db.rows("SELECT sql FROM sqlite_master ORDER BY name;"))
            text += table.at(0) + "\n";
    }
    for (const auto& [table, columns] : layout) {
        std::string values;
        for (const std::string& column : columns)
            values +=
                (values.empty() ? "" : " || '|' || ") + ("typeof(" + column + ") || ':' || quote(" + column + ")");
        text += table + "\n";
        for (const auto& row : db.rows("SELECT " + values + " FROM " + table + " ORDER BY rowid;"))
            text += "  " + row.at(0) + "\n";
    }
    return text;
}

class StoredFixture : public ::testing::TestWithParam<Fixture> {
protected:
    void SetUp() override
    {
        std::filesystem::copy_file(fixtureDirectory / GetParam().database, "settings.db");
        const std::filesystem::path key = keyHome->keyDirectory() / "passphrase.key";
        std::filesystem::copy_file(fixtureDirectory / GetParam().keyFile, key,
                                   std::filesystem::copy_options::overwrite_existing);
        ::chmod(key.c_str(), 0600);
        layout_ = layoutOf(settingsDatabasePath);
    }

    std::string contents() const
    {
        return Kelvaron::contents(settingsDatabasePath, layout_, GetParam().schemaVersion == settingsSchemaVersion);
    }

    TemporaryWorkingDirectory dir_{"kelvaron-fixture"};
    Layout layout_;
};

TEST_P(StoredFixture, LoadsToItsRecords)
{
    const FixtureRecords expected = GetParam().records();
    const auto before = StoreTest::readFileBytes(settingsDatabasePath);
    EthernetInConfig ethernetIn;
    EthernetOutConfig ethernetOut;
    WiFiConfig wifi;
    LoRaConfig lora;
    SerialConfig serial;
    for (const LoadReport& report :
         {loadEthernetInConfigReported(settingsDatabasePath, ethernetIn),
          loadEthernetOutConfigReported(settingsDatabasePath, ethernetOut),
          loadWiFiConfigReported(settingsDatabasePath, wifi), loadLoRaConfigReported(settingsDatabasePath, lora),
          loadSerialConfigReported(settingsDatabasePath, serial)})
        EXPECT_EQ(report.outcome, LoadOutcome::Loaded) << report.reason;
    EXPECT_TRUE(ethernetIn == expected.ethernetIn);
    EXPECT_TRUE(ethernetOut == expected.ethernetOut);
    EXPECT_TRUE(wifi == expected.wifi);
    EXPECT_TRUE(lora == expected.lora);
    EXPECT_TRUE(serial == expected.serial);

    // What CONFIGURE and kelvaron-provision send.
    const LoadedRecords document = loadDeviceRecordsReported(settingsDatabasePath);
    EXPECT_TRUE(document.failed.empty());
    EXPECT_TRUE(
        (document.records
         == DeviceRecords{expected.serial, expected.lora, expected.wifi, expected.ethernetIn, expected.ethernetOut}));
    EXPECT_TRUE(StoreTest::readFileBytes(settingsDatabasePath) == before) << "a load wrote to the file";
}

// The pages' saves of the loaded records, the stored passcode kept, leave
// every value, table and the header as they were.
TEST_P(StoredFixture, SavingItsRecordsLeavesItUnchanged)
{
    const FixtureRecords r = GetParam().records();
    const std::string before = contents();
    const auto stored = [](auto load) { return load().stored; };
    const std::string path = settingsDatabasePath;
    EthernetInConfig ei;
    EthernetOutConfig eo;
    WiFiConfig wf;
    LoRaConfig lr;
    SerialConfig sr;
    for (const SaveReport& report : {
             saveEthernetInConfigIfUnchanged(path, r.ethernetIn,
                                             stored([&] { return loadEthernetInConfigReported(path, ei, true); })),
             saveEthernetOutConfigIfUnchanged(path, r.ethernetOut,
                                              stored([&] { return loadEthernetOutConfigReported(path, eo, true); })),
             saveWiFiConfigKeepingPassphraseIfUnchanged(path, r.wifi,
                                                        stored([&] { return loadWiFiConfigReported(path, wf, true); })),
             saveLoRaConfigIfUnchanged(path, r.lora, stored([&] { return loadLoRaConfigReported(path, lr, true); })),
             saveSerialConfigIfUnchanged(path, r.serial,
                                         stored([&] { return loadSerialConfigReported(path, sr, true); })),
         })
        EXPECT_TRUE(report.saved) << report.reason;
    EXPECT_EQ(contents(), before);
    EXPECT_EQ(RawDatabase(path).value("PRAGMA user_version;"), std::to_string(settingsSchemaVersion));
}

// The passcode saved again is sealed anew (a fresh nonce), with the key
// file's key as before, and opens to the same passcode; all else stays.
TEST_P(StoredFixture, SavingThePasscodeAgainSealsItWithTheSameKey)
{
    const FixtureRecords r = GetParam().records();
    const std::string path = settingsDatabasePath;
    const std::string before = contents();
    const std::string sealed = *RawDatabase(path).text("SELECT password FROM wifi_config;");
    EXPECT_TRUE(saveWiFiConfigReported(path, r.wifi).saved);

    WiFiConfig wifi;
    EXPECT_EQ(loadWiFiConfigReported(path, wifi, true).outcome, LoadOutcome::Loaded);
    EXPECT_TRUE(wifi == r.wifi);
    const std::string resealed = *RawDatabase(path).text("SELECT password FROM wifi_config;");
    EXPECT_TRUE(resealed.starts_with("kelvaron-sealed:file:")) << resealed;
    EXPECT_NE(resealed, sealed);
    RawDatabase(path).execWithText("UPDATE wifi_config SET password = ?;", sealed);
    EXPECT_EQ(contents(), before);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, StoredFixture, ::testing::ValuesIn(fixtures),
                         [](const ::testing::TestParamInfo<Fixture>& info) {
                             std::string name = info.param.database;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

}  // namespace
}  // namespace Kelvaron
