// SPDX-License-Identifier: MIT
// The store on a real settings.db in a temporary working directory.
#include "store_test_support.h"
#include "support/record_kinds.h"

#include "store/passphrase_seal.h"
#include "store/record_tables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace Kelvaron::StoreTest {

using Test::RecordKind;

namespace {

// Covers the plain save and load operations on a database file: their printed lines, the SQL they
// build, the values they carry and the sealing of the Wi-Fi passphrase. Typed tests run the common
// rules for five record types, and the rest target single tables. Tests usually save through the
// store, read or alter the file through RawDatabase, then load again. A failed load must return
// false and leave the caller's record as it was; quiet silences the message but not the result.
const auto* const privateHome = ::testing::AddGlobalTestEnvironment(new PrivateHome);

const std::string database = "settings.db";

// Gives -1 when the query yields no value, so that case cannot pass for an empty table.
int rowCount(const std::string& table)
{
    return std::stoi(RawDatabase(database).text("SELECT count(*) FROM " + table + ";").value_or("-1"));
}

// A new fixture, and with it a new working directory, is built for each test and type, so the
// first save in a test really meets no file.
template <class Record>
class EveryKind : public ::testing::Test {
protected:
    using K = RecordKind<Record>;
    TemporaryWorkingDirectory workingDirectory;
};

using RecordKinds = ::testing::Types<EthernetInConfig, EthernetOutConfig, WiFiConfig, LoRaConfig, SerialConfig>;
TYPED_TEST_SUITE(EveryKind, RecordKinds);

TYPED_TEST(EveryKind, FirstSaveReportsTheNewFileAndLaterSavesReplaceRowOne)
{
    using K = typename TestFixture::K;
    const auto first = captureOutput([] { EXPECT_TRUE(K::save(database, K::sample(1))); });
    EXPECT_EQ(first.out, "Database file 'settings.db' was just created.\n");
    EXPECT_EQ(first.err, "");

    // The file exists by now, so the creation line must not appear again. The second sample
    // replaces the first in row 1, which the count and the id below confirm together.
    const auto second = captureOutput([] { EXPECT_TRUE(K::save(database, K::sample(2))); });
    EXPECT_EQ(second.out, "");
    EXPECT_EQ(second.err, "");
    EXPECT_EQ(rowCount(K::table), 1);
    EXPECT_EQ(RawDatabase(database).text(std::string("SELECT id FROM ") + K::table + ";"), "1");

    TypeParam loaded;
    const auto load = captureOutput([&] { EXPECT_TRUE(K::load(database, loaded, false)); });
    EXPECT_EQ(loaded, K::sample(2));
    EXPECT_EQ(load.out + load.err, "");
}

// Opening creates the file, but SQLite writes no page until something is stored, hence the size of
// 0. The load does not create the table either, so preparing the select is the first step that can
// fail.
TYPED_TEST(EveryKind, LoadBeforeAnySaveLeavesAnEmptyFileAndFailsAtTheSelect)
{
    using K = typename TestFixture::K;
    TypeParam config = K::sample(3);
    const auto load = captureOutput([&] { EXPECT_FALSE(K::load(database, config, false)); });
    EXPECT_EQ(load.out, "");
    EXPECT_EQ(load.err, std::string("Failed to prepare select statement: no such table: ") + K::table + "\n");
    EXPECT_EQ(config, K::sample(3));
    ASSERT_TRUE(std::filesystem::exists(database));
    EXPECT_EQ(std::filesystem::file_size(database), 0u);

    // The load has already made the file, so this save finds it there and does not announce a new
    // one, though it is the first to write to it.
    const auto save = captureOutput([] { EXPECT_TRUE(K::save(database, K::sample(1))); });
    EXPECT_EQ(save.out, "");
}

// Goes through both failures that an unused store can give, a missing table and then a missing
// row, because each has its own message to suppress.
TYPED_TEST(EveryKind, QuietLoadWritesNothingButStillFails)
{
    using K = typename TestFixture::K;
    TypeParam config = K::sample(3);
    const auto missingTable = captureOutput([&] { EXPECT_FALSE(K::load(database, config, true)); });
    EXPECT_EQ(missingTable.out + missingTable.err, "");

    captureOutput([] { K::save(database, K::sample(1)); });
    RawDatabase(database).exec(std::string("DELETE FROM ") + K::table + ";");
    const auto noRow = captureOutput([&] { EXPECT_FALSE(K::load(database, config, true)); });
    EXPECT_EQ(noRow.out + noRow.err, "");
    EXPECT_EQ(config, K::sample(3));
}

// The select succeeds here and returns nothing, so the message must differ from the one for a
// missing table.
TYPED_TEST(EveryKind, TableWithoutRowOneGivesTheNoRowMessage)
{
    using K = typename TestFixture::K;
    captureOutput([] { K::save(database, K::sample(1)); });
    RawDatabase(database).exec(std::string("DELETE FROM ") + K::table + ";");
    TypeParam config = K::sample(2);
    const auto load = captureOutput([&] { EXPECT_FALSE(K::load(database, config, false)); });
    EXPECT_EQ(load.out, "");
    EXPECT_EQ(load.err, K::noRowMessage);
    EXPECT_EQ(config, K::sample(2));
}

// Guards the default member values: a record declared without an initialiser must not hold
// indeterminate numbers or flags.
TEST(Records, NewRecordsHaveEmptyTextsFalseFlagsAndZeroNumbers)
{
    EXPECT_EQ(EthernetInConfig{}, (EthernetInConfig{"", "", "", "", 0}));
    EXPECT_EQ(EthernetOutConfig{}, (EthernetOutConfig{"", "", "", "", false, "", 0}));
    EXPECT_EQ(WiFiConfig{}, (WiFiConfig{"", "", "", "", "", "", false, "", 0}));
    EXPECT_EQ(LoRaConfig{}, (LoRaConfig{"", "", 0, 0, "", "", 0}));
    EXPECT_EQ(SerialConfig{}, (SerialConfig{0, 0, "", 0}));
}

TEST(Statements, AreBuiltFromTheTableDescriptions)
{
    // CHECK (id = 1) limits the table to one row. IF NOT EXISTS means that a changed description
    // does not alter a table already in a user's file.
    EXPECT_EQ(createStatement(Tables::serialTable),
              "CREATE TABLE IF NOT EXISTS serial_config (id INTEGER PRIMARY KEY CHECK (id = 1), "
              "baud_rate INTEGER NOT NULL, data_bits INTEGER NOT NULL, parity TEXT NOT NULL, "
              "stop_bits INTEGER NOT NULL);");
    // The id is the literal 1, so a second save always conflicts with the first and becomes an
    // update. "excluded" names the values the insert tried to write, which lets each be bound
    // once.
    EXPECT_EQ(upsertStatement(Tables::serialTable),
              "INSERT INTO serial_config (id, baud_rate, data_bits, parity, stop_bits) VALUES (1, ?, ?, ?, ?) "
              "ON CONFLICT(id) DO UPDATE SET baud_rate=excluded.baud_rate, data_bits=excluded.data_bits, "
              "parity=excluded.parity, stop_bits=excluded.stop_bits;");
    // The select lists its columns in the same order as the upsert, so a value's position is the
    // same when it is written and when it is read.
    EXPECT_EQ(selectStatement(Tables::serialTable),
              "SELECT baud_rate, data_bits, parity, stop_bits FROM serial_config WHERE id = 1;");
    EXPECT_EQ(createStatement(Tables::wifiTable),
              "CREATE TABLE IF NOT EXISTS wifi_config (id INTEGER PRIMARY KEY CHECK (id = 1), "
              "ip_address TEXT NOT NULL, subnet_mask TEXT NOT NULL, default_gateway TEXT NOT NULL, "
              "dns TEXT NOT NULL, ssid TEXT NOT NULL, password TEXT NOT NULL, dhcp_enabled INTEGER NOT NULL, "
              "end_point TEXT NOT NULL, port INTEGER NOT NULL);");
    EXPECT_EQ(selectStatement(Tables::ethernetInTable),
              "SELECT ip_address, subnet_mask, default_gateway, dns, port FROM ethernet_in_config WHERE id = 1;");
    EXPECT_EQ(selectStatement(Tables::ethernetOutTable),
              "SELECT ip_address, subnet_mask, default_gateway, dns, dhcp_enabled, end_point, port "
              "FROM ethernet_config WHERE id = 1;");
    EXPECT_EQ(selectStatement(Tables::loraTable),
              "SELECT gateway_address, channel, tx_power, baud_rate, air_rate, end_point, port "
              "FROM lora_config WHERE id = 1;");
}

class Store : public ::testing::Test {
protected:
    TemporaryWorkingDirectory workingDirectory;
};

TEST_F(Store, SavedTableHasTheCreateStatementAsItsSchema)
{
    // A default record is enough: empty texts and zeros satisfy NOT NULL, and the save creates the
    // table before it inserts.
    captureOutput([] { saveSerialConfig(database, SerialConfig{}); });
    // SQLite keeps the statement's text without IF NOT EXISTS and the semicolon.
    EXPECT_EQ(RawDatabase(database).text("SELECT sql FROM sqlite_master WHERE name = 'serial_config';"),
              "CREATE TABLE serial_config (id INTEGER PRIMARY KEY CHECK (id = 1), baud_rate INTEGER NOT NULL, "
              "data_bits INTEGER NOT NULL, parity TEXT NOT NULL, stop_bits INTEGER NOT NULL)");
}

TEST_F(Store, LoRaSaveCreatesOnlyItsOwnTable)
{
    captureOutput([] { EXPECT_TRUE(saveLoRaConfig(database, RecordKind<LoRaConfig>::sample(1))); });
    // group_concat joins names with commas, so a second table would show up as extra text here.
    EXPECT_EQ(RawDatabase(database).text("SELECT group_concat(name) FROM sqlite_master WHERE type = 'table';"),
              "lora_config");
    WiFiConfig wifi;
    const auto load = captureOutput([&] { EXPECT_FALSE(loadWiFiConfig(database, wifi)); });
    EXPECT_EQ(load.err, "Failed to prepare select statement: no such table: wifi_config\n");
}

TEST_F(Store, TextsKeepEveryByte)
{
    // Covers quotes, SQL text, outer spaces, valid and invalid UTF-8, an empty text and a long
    // one. Text pasted into the SQL would break on the first entries, and any trimming or
    // re-encoding would change the others.
    const std::string texts[] = {
        "it's",         "say \"hi\"", "a; DROP TABLE wifi_config; --", "  spaced  ", "caf\xc3\xa9 \xe2\x82\xac",
        "\xff\xfe\x80", "",           std::string(5000, 'x'),
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 40));
        // The same text fills the password too, so the bytes also have to survive sealing and
        // opening.
        const WiFiConfig wifi{text, text, text, text, text, text, true, text, 1};
        const LoRaConfig lora{text, text, 1, 2, text, text, 3};
        captureOutput([&] {
            EXPECT_TRUE(saveWiFiConfig(database, wifi));
            EXPECT_TRUE(saveLoRaConfig(database, lora));
        });
        WiFiConfig loadedWifi;
        LoRaConfig loadedLora;
        EXPECT_TRUE(loadWiFiConfig(database, loadedWifi));
        EXPECT_TRUE(loadLoRaConfig(database, loadedLora));
        EXPECT_EQ(loadedWifi, wifi);
        EXPECT_EQ(loadedLora, lora);
    }
}

// SQLite does not limit the column to 0 and 1. A load takes 2 as true, and since the record holds
// only a bool, the next save writes 1.
TEST_F(Store, FlagWrittenAsTwoByAnotherProgramLoadsTrueAndIsSavedAsOne)
{
    captureOutput([] { saveEthernetOutConfig(database, RecordKind<EthernetOutConfig>::sample(2)); });
    RawDatabase(database).exec("UPDATE ethernet_config SET dhcp_enabled = 2;");
    EthernetOutConfig config;
    ASSERT_TRUE(loadEthernetOutConfig(database, config));
    EXPECT_TRUE(config.dhcp_enabled);
    ASSERT_TRUE(saveEthernetOutConfig(database, config));
    EXPECT_EQ(RawDatabase(database).text("SELECT dhcp_enabled FROM ethernet_config;"), "1");
}

TEST_F(Store, NullTextColumnLoadsAsEmptyText)
{
    // The table is made by hand without NOT NULL, because the store's own schema would refuse the
    // NULL.
    RawDatabase(database).exec("CREATE TABLE serial_config (id INTEGER PRIMARY KEY, baud_rate INTEGER, "
                               "data_bits INTEGER, parity TEXT, stop_bits INTEGER);"
                               "INSERT INTO serial_config VALUES (1, 9600, 7, NULL, 2);");
    // The record starts with "ODD", so a load that merely skipped the NULL would leave that text
    // behind and be noticed.
    SerialConfig config{1, 1, "ODD", 1};
    ASSERT_TRUE(loadSerialConfig(database, config));
    EXPECT_EQ(config, (SerialConfig{9600, 7, "", 2}));
}

// Failures that other programs' files cause; the file is never altered.
TEST_F(Store, ForeignFilesFailWithTheStepsMessage)
{
    struct Case {
        const char* name;
        std::function<void()> prepare;
        const char* saveError;
        const char* loadError;
    };
    // Each case stops at a different step. SQLite opens a file of z's without reading it, so the
    // first statement fails. With the other shape, IF NOT EXISTS lets the create step pass and the
    // insert fails on baud_rate. A directory already fails at opening.
    const Case cases[] = {
        {"not a database", [] { writeFileBytes(database, std::string(4096, 'z')); },
         "SQL error: file is not a database\n", "Failed to prepare select statement: file is not a database\n"},
        {"table of another shape",
         [] { RawDatabase(database).exec("CREATE TABLE serial_config (id INTEGER PRIMARY KEY, speed INTEGER);"); },
         "Failed to prepare statement: table serial_config has no column named baud_rate\n",
         "Failed to prepare select statement: no such column: baud_rate\n"},
        {"directory", [] { std::filesystem::create_directory(database); },
         "Can't open database: unable to open database file\n", "Can't open database: unable to open database file\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all is used so that the path is cleared whether it holds a file or a directory.
        std::filesystem::remove_all(database);
        c.prepare();
        // A directory has no bytes to compare, so the snapshot is empty for it and the comparison
        // at the end is skipped.
        const std::string before =
            std::filesystem::is_regular_file(database) ? readFileBytes(database).value_or("") : "";
        SerialConfig config = RecordKind<SerialConfig>::sample(1);
        const SerialConfig other = RecordKind<SerialConfig>::sample(2);
        const auto save = captureOutput([&] { EXPECT_FALSE(saveSerialConfig(database, other)); });
        const auto load = captureOutput([&] { EXPECT_FALSE(loadSerialConfig(database, config)); });
        EXPECT_EQ(save.out, "");
        EXPECT_EQ(save.err, c.saveError);
        EXPECT_EQ(load.err, c.loadError);
        EXPECT_EQ(config, RecordKind<SerialConfig>::sample(1));
        if (std::filesystem::is_regular_file(database)) {
            EXPECT_EQ(readFileBytes(database).value_or(""), before);
        }
    }
}

// The Wi-Fi passphrase in the file.

std::string storedPassword()
{
    // Shows the column as stored, seal included. The fallback keeps a missing value distinct from
    // an empty password.
    return RawDatabase(database).text("SELECT password FROM wifi_config;").value_or("<no row>");
}

TEST_F(Store, PassphraseIsStoredSealedAndNowhereInPlain)
{
    const std::string passphrase = "Zebra-Quartz-7741-passphrase";
    WiFiConfig wifi = RecordKind<WiFiConfig>::sample(1);
    wifi.password = passphrase;
    captureOutput([&] { ASSERT_TRUE(saveWiFiConfig(database, wifi)); });

    EXPECT_TRUE(storedPassword().starts_with("kelvaron-sealed:file:")) << storedPassword();
    // Searches the whole file rather than the column, so a copy left elsewhere in the pages would
    // be found as well.
    EXPECT_EQ(readFileBytes(database).value_or("").find(passphrase), std::string::npos);
    WiFiConfig loaded;
    ASSERT_TRUE(loadWiFiConfig(database, loaded));
    EXPECT_EQ(loaded, wifi);

    // Each save seals with a fresh nonce.
    const std::string firstSeal = storedPassword();
    ASSERT_TRUE(saveWiFiConfig(database, wifi));
    EXPECT_NE(storedPassword(), firstSeal);
}

TEST_F(Store, PlainPassphraseInTheFileLoadsAndIsSealedByTheNextSave)
{
    const std::string passphrase = "legacy-plain-Passphrase-3310";
    captureOutput([] { saveWiFiConfig(database, RecordKind<WiFiConfig>::sample(1)); });
    // Puts unsealed text into the column, which a save through the store would have sealed.
    RawDatabase(database).execWithText("UPDATE wifi_config SET password = ?;", passphrase);

    WiFiConfig loaded;
    ASSERT_TRUE(loadWiFiConfig(database, loaded));
    EXPECT_EQ(loaded.password, passphrase);

    ASSERT_TRUE(saveWiFiConfig(database, loaded));
    EXPECT_TRUE(storedPassword().starts_with(sealMarker));
    // SQLite may leave replaced bytes in the free space of a page, so looking at the new column
    // value alone would not show whether the old passphrase is gone.
    EXPECT_EQ(readFileBytes(database).value_or("").find(passphrase), std::string::npos)
        << "the replaced plain value lingers";
    WiFiConfig reloaded;
    ASSERT_TRUE(loadWiFiConfig(database, reloaded));
    EXPECT_EQ(reloaded, loaded);
}

TEST_F(Store, SealedPassphraseThatDoesNotOpenFailsTheLoadAndKeepsTheRecord)
{
    const std::string passphrase = "Secret-Heron-5518";
    WiFiConfig saved = RecordKind<WiFiConfig>::sample(1);
    saved.password = passphrase;
    captureOutput([&] { ASSERT_TRUE(saveWiFiConfig(database, saved)); });
    const std::string sealed = storedPassword();

    struct Case {
        const char* name;
        std::string column;
    };
    std::string changedByte = sealed;
    // The sealed text has 97 characters: 21 of marker and source, then 76 for 57 bytes of nonce,
    // tag and passphrase. 97 / 2 + 10 is index 58, well inside the payload.
    char& middle = changedByte[changedByte.size() / 2 + 10];
    // Choosing between A and B guarantees a real change that is still valid base64, so the value
    // decodes and fails only at authentication.
    middle = middle == 'A' ? 'B' : 'A';
    // Cutting 12 characters leaves 64 of payload, a whole number of base64 groups. They decode to
    // 48 bytes, more than the 40 of nonce and tag, so this case also gets past the form check and
    // fails at opening.
    const Case cases[] = {
        {"changed byte", changedByte},
        {"another key", sealWithKey(passphrase, "file", SecretKey::random())},
        {"unknown key source", std::string(sealMarker) + "martian:" + sealed.substr(sealed.rfind(':') + 1)},
        {"damaged form", std::string(sealMarker) + "file:not*base64"},
        {"cut short", sealed.substr(0, sealed.size() - 12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawDatabase(database).execWithText("UPDATE wifi_config SET password = ?;", c.column);
        WiFiConfig config = RecordKind<WiFiConfig>::sample(2);
        const auto load = captureOutput([&] { EXPECT_FALSE(loadWiFiConfig(database, config)); });
        // The plain load gives up the whole record when the passphrase fails, so even the columns
        // that could be read must not appear in it.
        EXPECT_EQ(config, RecordKind<WiFiConfig>::sample(2));
        EXPECT_EQ(load.out, "");
        EXPECT_TRUE(load.err.starts_with("Failed to open protected WiFi password: ")) << load.err;
        // The first newline must be the last character, which proves that the message is one
        // complete line.
        EXPECT_EQ(load.err.find('\n'), load.err.size() - 1) << "one line: " << load.err;
        EXPECT_EQ(load.err.find(passphrase), std::string::npos);

        // The third argument asks for quiet. The load must still fail, so a caller that prints
        // nothing has the return value to go by.
        const auto quiet = captureOutput([&] { EXPECT_FALSE(loadWiFiConfig(database, config, true)); });
        EXPECT_EQ(quiet.out + quiet.err, "");
    }
}

}  // namespace
}  // namespace Kelvaron::StoreTest
