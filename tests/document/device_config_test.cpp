// SPDX-License-Identifier: MIT
// The builder end to end: records saved through the store into a real
// settings.db, loaded back in order, and the failure lines of each load.
#include "document/device_config.h"

#include "document_test_support.h"
#include "store/busy_wait.h"
#include "store/passphrase_seal.h"
#include "store/settings_store.h"
#include "store/store_test_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <ostream>
#include <string>
#include <thread>

namespace Kelvaron {
namespace {

// Saves records into a database file in a temporary working directory, loads them back and
// compares the records, the document and the lines printed on the way. The damage is done to the
// file between the save and the load: a table left out, emptied or made with other columns, a
// passphrase sealed with another key, or a lock held by a second connection. Two paths are driven,
// the builder that returns only the document and the reporting load that also names the interfaces
// that failed. The relative path works because the fixture's directory object lives as long as the
// test.
const std::string dbPath = "settings.db";

enum class Table { Serial, LoRa, WiFi, EthernetIn, EthernetOut, None };

// Saves every record of `records` except the one of `skip`.
void saveAllBut(const DeviceRecords& records, Table skip)
{
    // ASSERT_TRUE leaves only this helper when a save fails. The test is marked as failed but the
    // caller carries on, so later mismatches may just follow from the first failed save.
    if (skip != Table::Serial) {
        ASSERT_TRUE(saveSerialConfig(dbPath, records.serial));
    }
    if (skip != Table::LoRa) {
        ASSERT_TRUE(saveLoRaConfig(dbPath, records.lora));
    }
    if (skip != Table::WiFi) {
        ASSERT_TRUE(saveWiFiConfig(dbPath, records.wifi));
    }
    if (skip != Table::EthernetIn) {
        ASSERT_TRUE(saveEthernetInConfig(dbPath, records.ethernetIn));
    }
    if (skip != Table::EthernetOut) {
        ASSERT_TRUE(saveEthernetOutConfig(dbPath, records.ethernetOut));
    }
}

struct Built {
    std::string document;
    StoreTest::Output output;
};

// Runs the builder inside the capture, so the document and the printed lines come from the same
// run and can be checked together.
Built build(const std::string& from, const std::string& to)
{
    Built built;
    built.output = StoreTest::captureOutput([&] { built.document = buildDeviceConfigJsonFromDB(dbPath, from, to); });
    return built;
}

class DeviceConfigFromDB : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture object for each test, so a database left by one test is not
    // seen by the next.
    StoreTest::TemporaryWorkingDirectory dir;
};

TEST_F(DeviceConfigFromDB, WorkedExampleByteForByte)
{
    saveAllBut(DocumentTest::workedExampleRecords(), Table::None);
    const Built b = build("RS232", "WIFI");
    EXPECT_EQ(b.document, DocumentTest::readGolden("worked_example.json"));
    EXPECT_EQ(b.document.size(), 766u);
    EXPECT_EQ(b.output.err, "");
    EXPECT_EQ(b.output.out, "");
    // The records are loaded again and compared directly, which shows that the values survive the
    // file apart from how the document writes them.
    EXPECT_EQ(loadDeviceRecords(dbPath), DocumentTest::workedExampleRecords());
}

TEST_F(DeviceConfigFromDB, SameSettingsOtherRoute)
{
    saveAllBut(DocumentTest::workedExampleRecords(), Table::None);
    // The expected text comes from the records in memory, so a difference here points to the store
    // or to how the route is passed on, not to the document's format.
    EXPECT_EQ(build("ETHERNET", "LORA").document,
              buildDeviceConfigJson(DocumentTest::workedExampleRecords(), "ETHERNET", "LORA"));
}

TEST_F(DeviceConfigFromDB, StoredPassphraseIsSentInPlain)
{
    DeviceRecords records = DocumentTest::workedExampleRecords();
    // The two-byte character and the quotes must survive both the store and the JSON escaping.
    // Comparing the parsed value undoes the escaping, so the test does not depend on how the
    // document writes them.
    records.wifi.password = "s\xC3\xA9same \"open\"";
    saveAllBut(records, Table::None);
    const auto parsed = nlohmann::json::parse(build("RS232", "WIFI").document);
    EXPECT_EQ(parsed.at("wifi").at("password"), records.wifi.password);
}

TEST_F(DeviceConfigFromDB, NoDatabaseGivesSevenLinesAndTheDefaults)
{
    const Built b = build("RS232", "WIFI");
    // The first three loads print one line each and the two Ethernet loads two each, which makes 3
    // + 4 = 7. The order of the lines is the order of the loads.
    EXPECT_EQ(b.output.err, "RS232 config failed\n"
                            "LORA config failed\n"
                            "WiFi config failed\n"
                            "Failed to prepare select statement: no such table: ethernet_in_config\n"
                            "Ethernet config failed\n"
                            "Failed to prepare select statement: no such table: ethernet_config\n"
                            "Ethernet config failed\n");
    EXPECT_EQ(b.output.out, "");
    EXPECT_EQ(b.document, DocumentTest::readGolden("defaults.json"));
    EXPECT_TRUE(std::filesystem::exists(dbPath));  // the loads leave an empty file behind
}

// One table missing at a time: only its load fails, with its own lines, and its
// object is sent from a newly made record.
struct MissingTableCase {
    const char* name;
    Table missing;
    std::string err;

    // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
    // raw bytes of the struct.
    friend void PrintTo(const MissingTableCase& c, std::ostream* os) { *os << c.name; }
};

class MissingTable : public DeviceConfigFromDB, public ::testing::WithParamInterface<MissingTableCase> { };

TEST_P(MissingTable, OnlyThatInterfaceFallsBackToDefaults)
{
    const MissingTableCase& c = GetParam();
    DeviceRecords expected = DocumentTest::workedExampleRecords();
    // The full records must be saved before the switch below resets one of them. Otherwise the
    // reset record would decide what is stored, and the expectation would no longer be separate
    // from it.
    saveAllBut(expected, c.missing);
    switch (c.missing) {
    case Table::Serial:
        expected.serial = {};
        break;
    case Table::LoRa:
        expected.lora = {};
        break;
    case Table::WiFi:
        expected.wifi = {};
        break;
    case Table::EthernetIn:
        expected.ethernetIn = {};
        break;
    case Table::EthernetOut:
        expected.ethernetOut = {};
        break;
    case Table::None:
        break;
    }
    const Built b = build("RS232", "WIFI");
    EXPECT_EQ(b.output.err, c.err);
    // The expected document has defaults for one interface and the saved values for the other
    // four, so a failed load that disturbed a neighbouring record would show here.
    EXPECT_EQ(b.document, buildDeviceConfigJson(expected, "RS232", "WIFI"));
}

INSTANTIATE_TEST_SUITE_P(
    Loads, MissingTable,
    ::testing::Values(MissingTableCase{"serial", Table::Serial, "RS232 config failed\n"},
                      MissingTableCase{"lora", Table::LoRa, "LORA config failed\n"},
                      MissingTableCase{"wifi", Table::WiFi, "WiFi config failed\n"},
                      MissingTableCase{"ethernet_in", Table::EthernetIn,
                                       "Failed to prepare select statement: no such table: ethernet_in_config\n"
                                       "Ethernet config failed\n"},
                      MissingTableCase{"ethernet_out", Table::EthernetOut,
                                       "Failed to prepare select statement: no such table: ethernet_config\n"
                                       "Ethernet config failed\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeviceConfigFromDB, EmptyEthernetInTableStillGivesTheEthernetObject)
{
    saveAllBut(DocumentTest::workedExampleRecords(), Table::None);
    // Deleting the rows keeps the table, so the select can be prepared but finds no row. That is
    // why the line differs from the one for a missing table.
    StoreTest::RawDatabase(dbPath).exec("DELETE FROM ethernet_in_config;");

    const Built b = build("RS232", "WIFI");
    EXPECT_EQ(b.output.err, "No Ethernet config found.\nEthernet config failed\n");
    // Only the inbound table was emptied, and its record is the one sent under "ethernet"; the
    // outbound record has its own object.
    const auto ethernet = nlohmann::json::parse(b.document).at("ethernet");
    EXPECT_EQ(ethernet, nlohmann::json::parse(R"({"dhcp": false, "dns": "", "gateway": "",
        "ip_address": "", "port": 0, "subnet": ""})"));
}

// The reporting load: what failed, by interface, beside the same lines.

struct Reported {
    LoadedRecords loaded;
    StoreTest::Output output;
};

Reported loadReported()
{
    Reported r;
    r.output = StoreTest::captureOutput([&] { r.loaded = loadDeviceRecordsReported(dbPath); });
    return r;
}

// Joins the names in the order reported, with a semicolon after each: two failures give
// "RS232;LoRa;", and none gives an empty text. One comparison then checks the names, their number
// and their order.
std::string names(const std::vector<RecordProblem>& failed)
{
    std::string text;
    for (const RecordProblem& problem : failed)
        text += problem.interfaceName + ";";
    return text;
}

TEST_F(DeviceConfigFromDB, ReportedLoadOfAFreshDatabaseHasNoFailures)
{
    const Reported r = loadReported();
    // A table that does not exist yet counts as an absent record, not as a failure, although the
    // load still prints its usual lines.
    EXPECT_EQ(names(r.loaded.failed), "");
    EXPECT_EQ(r.loaded.records, DeviceRecords{});
    EXPECT_EQ(r.output.err, build("RS232", "WIFI").output.err) << "the same lines as the builder";
}

// One table made by another program at a time: that interface, and only it,
// failed; its record is sent nowhere half read.
TEST_F(DeviceConfigFromDB, ReportedLoadNamesTheInterfaceThatFailed)
{
    const struct {
        const char* table;
        Table skip;
        const char* name;
    } cases[] = {
        {"serial_config", Table::Serial, "RS232"},
        {"lora_config", Table::LoRa, "LoRa"},
        {"wifi_config", Table::WiFi, "Wi-Fi"},
        {"ethernet_in_config", Table::EthernetIn, "Ethernet in"},
        {"ethernet_config", Table::EthernetOut, "Ethernet out"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one working directory. Without the removal, the table saved properly in
        // an earlier round would still be there, and the CREATE TABLE below would fail.
        std::filesystem::remove(dbPath);
        StoreTest::captureOutput([&] { saveAllBut(DocumentTest::workedExampleRecords(), c.skip); });
        // The skipped table is made here with columns the load does not expect, so it exists but
        // its select cannot be used.
        StoreTest::RawDatabase(dbPath).exec(std::string("CREATE TABLE ") + c.table + " (id INTEGER, speed INTEGER);");

        DeviceRecords plain;
        const auto plainOutput = StoreTest::captureOutput([&] { plain = loadDeviceRecords(dbPath); });
        const Reported r = loadReported();
        EXPECT_EQ(names(r.loaded.failed), std::string(c.name) + ";");
        // This has to stop the test when the list is empty, because the next check reads element
        // 0.
        ASSERT_EQ(r.loaded.failed.size(), 1u);
        // The check ends at the opening parenthesis because SQLite's own message follows there,
        // and its wording is not fixed by this test.
        EXPECT_TRUE(r.loaded.failed[0].reason.starts_with("settings.db holds a table this tool cannot use ("))
            << r.loaded.failed[0].reason;
        // The plain load of the same file is the yardstick: reporting may add the list of failures
        // but must not change the records or the lines.
        EXPECT_EQ(r.loaded.records, plain);
        EXPECT_EQ(r.output.err, plainOutput.err);
    }
}

TEST_F(DeviceConfigFromDB, ReportedLoadWithAPassphraseThatDoesNotOpenFailsWiFiOnly)
{
    saveAllBut(DocumentTest::workedExampleRecords(), Table::None);
    // The random key is not the one the store uses, so the text is properly sealed and yet cannot
    // be opened. The row itself stays readable.
    StoreTest::RawDatabase(dbPath).execWithText("UPDATE wifi_config SET password = ?;",
                                                sealWithKey("elsewhere", "file", SecretKey::random()));
    const Reported r = loadReported();
    ASSERT_EQ(names(r.loaded.failed), "Wi-Fi;");
    EXPECT_TRUE(r.loaded.failed[0].reason.ends_with("Enter the passcode again and save.")) << r.loaded.failed[0].reason;
    DeviceRecords expected = DocumentTest::workedExampleRecords();
    // The whole Wi-Fi record goes back to defaults, not just its password, so a half-read record
    // is not passed on.
    expected.wifi = {};
    EXPECT_EQ(r.loaded.records, expected);
    EXPECT_EQ(r.output.err, "WiFi config failed\n");
}

// A file held by another connection past the wait: every load failed, none
// is taken for an absent record.
TEST_F(DeviceConfigFromDB, ReportedLoadOfALockedFileFailsEveryInterface)
{
    saveAllBut(DocumentTest::workedExampleRecords(), Table::None);
    // The wait is a setting shared by the whole process. It is shortened to keep the test quick
    // and put back after the load, or later tests would run with 50 ms.
    setBusyWait(std::chrono::milliseconds(50));
    StoreTest::RawDatabase holder(dbPath);
    // An exclusive transaction keeps readers out as well as writers, so even a load that only
    // selects is refused.
    holder.exec("BEGIN EXCLUSIVE;");
    const Reported r = loadReported();
    setBusyWait(defaultBusyWait);
    EXPECT_EQ(names(r.loaded.failed), "RS232;LoRa;Wi-Fi;Ethernet in;Ethernet out;");
    for (const RecordProblem& problem : r.loaded.failed)
        EXPECT_TRUE(problem.reason.starts_with("settings.db is in use by another program")) << problem.reason;
    EXPECT_EQ(r.loaded.records, DeviceRecords{});
    EXPECT_EQ(r.output.err, "RS232 config failed\n"
                            "LORA config failed\n"
                            "WiFi config failed\n"
                            "Failed to prepare select statement: database is locked\n"
                            "Ethernet config failed\n"
                            "Failed to prepare select statement: database is locked\n"
                            "Ethernet config failed\n");
}

// The five loads wait for a lock once in all: a lock that outlasts the wait
// fails every one, and CONFIGURE hears so after one wait, not five.
TEST_F(DeviceConfigFromDB, ReportedLoadWaitsForALockOnceForAllFive)
{
    saveAllBut(DocumentTest::workedExampleRecords(), Table::None);
    // The numbers tell one shared wait from five. The lock lasts about 1000 ms: a single wait of
    // 300 ms ends well before that, and all five loads fail. With a wait for each load, the fourth
    // would run from about 900 to 1200 ms, see the lock go and succeed, so "Ethernet in" would be
    // missing from the list.
    setBusyWait(std::chrono::milliseconds(300));
    StoreTest::RawDatabase holder(dbPath);
    holder.exec("BEGIN EXCLUSIVE;");
    std::thread release([&holder] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        holder.exec("COMMIT;");
    });
    const Reported r = loadReported();
    // The thread uses the holder's connection, so it must finish before the holder is destroyed.
    // Destroying a thread that was not joined would also end the program.
    release.join();
    setBusyWait(defaultBusyWait);
    EXPECT_EQ(names(r.loaded.failed), "RS232;LoRa;Wi-Fi;Ethernet in;Ethernet out;")
        << "a load after the first waited a wait of its own";
}

}  // namespace
}  // namespace Kelvaron
