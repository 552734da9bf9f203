// SPDX-License-Identifier: MIT
// Files of other versions: a table an earlier version made (fewer of today's
// columns) loads and is brought up to today's columns by the save, in the
// save's own transaction; a table of another shape is never altered; what a
// newer version added keeps its values; the file's header says who wrote it.
#include "store_test_support.h"
#include "support/record_kinds.h"

#include "store/schema_version.h"
#include "store/settings_store.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace Kelvaron {
namespace {

using StoreTest::PrivateHome;
using StoreTest::RawDatabase;
using StoreTest::readFileBytes;
using StoreTest::TemporaryWorkingDirectory;
using Test::RecordKind;

// Namespace-scope initialization registers the environment before main runs, and so before any
// test starts. GoogleTest takes ownership of the object and deletes it, so nothing here may delete
// it. The variable exists only so that the call can stand at namespace scope.
const auto* const privateHome = ::testing::AddGlobalTestEnvironment(new PrivateHome);

// The name is relative, so it means the file in the current directory. Each test makes its
// TemporaryWorkingDirectory before anything touches this name.
const std::string kDb = "settings.db";

// The record's type picks the overload, which lets the typed tests below make a conditional save
// under one name for all five kinds. `expected` is the row as an earlier load reported it in
// `stored`, and the save goes through only while that row still stands.
SaveReport saveIfUnchanged(const EthernetInConfig& r, const std::optional<StoredRow>& expected)
{
    return saveEthernetInConfigIfUnchanged(kDb, r, expected);
}
SaveReport saveIfUnchanged(const EthernetOutConfig& r, const std::optional<StoredRow>& expected)
{
    return saveEthernetOutConfigIfUnchanged(kDb, r, expected);
}
SaveReport saveIfUnchanged(const WiFiConfig& r, const std::optional<StoredRow>& expected)
{
    return saveWiFiConfigIfUnchanged(kDb, r, expected);
}
SaveReport saveIfUnchanged(const LoRaConfig& r, const std::optional<StoredRow>& expected)
{
    return saveLoRaConfigIfUnchanged(kDb, r, expected);
}
SaveReport saveIfUnchanged(const SerialConfig& r, const std::optional<StoredRow>& expected)
{
    return saveSerialConfigIfUnchanged(kDb, r, expected);
}

template <class Record>
std::vector<std::string> columnNames()
{
    std::vector<std::string> names;
    Record record;
    // The record only gives `fields` something to walk over; its values are not read. The second
    // parameter is generic because the fields differ in type.
    RecordKind<Record>::fields(record, [&](const char* name, auto&) { names.emplace_back(name); });
    return names;
}

// The record with the named fields at their start values.
template <class Record>
Record withStartValues(Record record, const std::vector<std::string>& names)
{
    // `decltype(field)` is a reference type here, so the reference is stripped before a value can
    // be made from `{}`. The result is the empty value of the field's own type, such as "" or 0,
    // whatever initializer the record gives that member.
    RecordKind<Record>::fields(record, [&](const char* name, auto& field) {
        if (std::find(names.begin(), names.end(), name) != names.end())
            field = std::remove_reference_t<decltype(field)>{};
    });
    return record;
}

// The schema, as SQL, and the header: what a save must not alter.
std::string schemaAndHeader()
{
    // Adding a column rewrites the table's SQL in sqlite_master, and a trigger has a row there
    // too, so either change shows in this text. Row values do not: a test that cares about them
    // has to compare the rows as well. Sorting by name makes two texts comparable.
    RawDatabase db(kDb);
    std::string text;
    for (const auto& row : db.rows("SELECT name, sql FROM sqlite_master ORDER BY name;"))
        text += row.at(0) + ": " + row.at(1) + "\n";
    return text + "application_id " + db.value("PRAGMA application_id;") + ", user_version "
           + db.value("PRAGMA user_version;");
}

// A file as an earlier version left it: the table without `dropped` and no stamp.
template <class Record>
void writeEarlierFile(const Record& record, const std::vector<std::string>& dropped)
{
    // The save makes today's table with its row first, and the file is then cut back. ASSERT_TRUE
    // needs a function returning void, and a failure leaves only this helper, not the test that
    // called it.
    ASSERT_TRUE(RecordKind<Record>::save(kDb, record));
    RawDatabase db(kDb);
    for (const std::string& name : dropped)
        db.exec("ALTER TABLE " + std::string(RecordKind<Record>::table) + " DROP COLUMN " + name + ";");
    // The save above has stamped the file, so the stamp is taken off again. Zero is what SQLite
    // reports for both values in a file that nobody stamped.
    db.exec("PRAGMA application_id = 0; PRAGMA user_version = 0;");
}

// The columns that go missing, case by case: each one alone, and all of them.
template <class Record>
std::vector<std::vector<std::string>> missingColumnCases()
{
    // A kind with six fields gives seven cases: six that lack one column each and a last one that
    // lacks all six. Even then the row survives, because SQLite does not drop a primary key
    // column.
    std::vector<std::vector<std::string>> cases;
    for (const std::string& name : columnNames<Record>())
        cases.push_back({name});
    cases.push_back(columnNames<Record>());
    return cases;
}

// The fixture holds nothing; it is there because a typed suite needs a class template to
// instantiate for each kind.
template <class Record>
class EarlierTable : public ::testing::Test {
};

using Kinds = ::testing::Types<EthernetInConfig, EthernetOutConfig, WiFiConfig, LoRaConfig, SerialConfig>;
TYPED_TEST_SUITE(EarlierTable, Kinds);

TYPED_TEST(EarlierTable, LoadsWithStartValuesAndWritesNothing)
{
    using Record = TypeParam;
    using K = RecordKind<Record>;
    for (const auto& missing : missingColumnCases<Record>()) {
        SCOPED_TRACE("without " + missing.front() + (missing.size() > 1 ? " and the others" : ""));
        // Made inside the loop, so each case starts in an empty directory and no table from the
        // case before is left over.
        TemporaryWorkingDirectory dir;
        writeEarlierFile(K::sample(1), missing);
        // The whole file is compared, byte for byte, so a stamp or a column added during the load
        // would show as well as a changed value.
        const auto before = readFileBytes(kDb);

        // Filled with a third sample beforehand: a field that the load skipped would keep the
        // value from sample 3 and fail the comparison, where an empty record might hide it.
        Record loaded = K::sample(3);
        const LoadReport report = K::loadReported(kDb, loaded, false);
        EXPECT_EQ(report.outcome, LoadOutcome::Loaded) << report.reason;
        // The columns still in the table must bring the values of sample 1; only the dropped ones
        // come back at their start values.
        EXPECT_TRUE(loaded == withStartValues(K::sample(1), missing));
        EXPECT_TRUE(readFileBytes(kDb) == before) << "a load wrote to the file";
    }
}

TYPED_TEST(EarlierTable, PageSaveAddsTheMissingColumnsAndStampsTheFile)
{
    using Record = TypeParam;
    using K = RecordKind<Record>;
    for (const auto& missing : missingColumnCases<Record>()) {
        SCOPED_TRACE("without " + missing.front() + (missing.size() > 1 ? " and the others" : ""));
        TemporaryWorkingDirectory dir;
        writeEarlierFile(K::sample(1), missing);
        Record loaded;
        // The load has to come first, since the conditional save needs the row it reports, here
        // one read from a table with columns missing.
        const LoadReport load = K::loadReported(kDb, loaded, true);
        ASSERT_EQ(load.outcome, LoadOutcome::Loaded);

        const SaveReport save = saveIfUnchanged(K::sample(2), load.stored);
        EXPECT_TRUE(save.saved) << save.reason;
        Record reloaded;
        EXPECT_EQ(K::loadReported(kDb, reloaded, true).outcome, LoadOutcome::Loaded);
        EXPECT_TRUE(reloaded == K::sample(2));
        RawDatabase db(kDb);
        // The count is "1" only if the column exists and is declared NOT NULL, so a column added
        // without that constraint fails too. The quotes around notnull are needed because NOTNULL
        // is an SQL keyword in SQLite.
        for (const std::string& name : missing)
            EXPECT_EQ(db.value("SELECT count(*) FROM pragma_table_info('" + std::string(K::table) + "') WHERE name = '"
                               + name + "' AND \"notnull\" = 1;"),
                      "1")
                << name;
        EXPECT_EQ(db.value("PRAGMA user_version;"), std::to_string(settingsSchemaVersion));
        EXPECT_EQ(db.value("PRAGMA application_id;"), std::to_string(settingsApplicationId));
        // A save that went through also reports the row it left behind, marked as present.
        EXPECT_TRUE(save.stored && save.stored->present);
    }
}

// The same upgrade through the save that takes no expected row. Nothing is loaded beforehand, so
// the save itself has to find that columns are missing; only the case with all of them gone is
// tried.
TYPED_TEST(EarlierTable, PlainSaveAddsTheMissingColumns)
{
    using Record = TypeParam;
    using K = RecordKind<Record>;
    TemporaryWorkingDirectory dir;
    writeEarlierFile(K::sample(1), columnNames<Record>());
    const SaveReport save = K::saveReported(kDb, K::sample(2));
    EXPECT_TRUE(save.saved) << save.reason;
    Record reloaded;
    EXPECT_EQ(K::loadReported(kDb, reloaded, true).outcome, LoadOutcome::Loaded);
    EXPECT_TRUE(reloaded == K::sample(2));
}

// The columns are added in the write's transaction: a write that fails
// (here another program's trigger refuses it) leaves the table as it was.
TEST(EarlierTableSave, AWriteThatFailsAddsNoColumnAndNoStamp)
{
    TemporaryWorkingDirectory dir;
    writeEarlierFile(RecordKind<EthernetOutConfig>::sample(1), {"end_point"});
    // RAISE(ABORT) undoes only the statement that fired the trigger and leaves the transaction
    // open. Columns added earlier in that transaction disappear only if the save rolls it back,
    // which is what the comparisons below check.
    RawDatabase(kDb).exec(
        "CREATE TRIGGER refuse BEFORE UPDATE ON ethernet_config BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    // Taken after the trigger was created, because the trigger is part of the schema text.
    const std::string before = schemaAndHeader();
    // Called on the spot, so that only the reported row outlives the load and not the record.
    const auto expected = [] {
        EthernetOutConfig loaded;
        return loadEthernetOutConfigReported(kDb, loaded, true).stored;
    }();

    EXPECT_FALSE(saveEthernetOutConfigReported(kDb, RecordKind<EthernetOutConfig>::sample(2)).saved);
    EXPECT_EQ(schemaAndHeader(), before);
    // The row from the load still matches, since the plain save before it changed nothing. This
    // attempt therefore gets as far as the write and is refused by the trigger, not by the
    // comparison of rows.
    EXPECT_FALSE(saveIfUnchanged(RecordKind<EthernetOutConfig>::sample(2), expected).saved);
    EXPECT_EQ(schemaAndHeader(), before);
}

// Another program changed the earlier table between the page's load and its
// save: nothing is written, nothing added.
TEST(EarlierTableSave, ARowChangedSinceTheLoadIsNotReplaced)
{
    TemporaryWorkingDirectory dir;
    writeEarlierFile(RecordKind<EthernetOutConfig>::sample(1), {"end_point"});
    EthernetOutConfig loaded;
    const LoadReport load = loadEthernetOutConfigReported(kDb, loaded, true);
    // Runs after `load.stored` was taken, so the row in the file no longer matches what the save
    // will expect.
    RawDatabase(kDb).exec("UPDATE ethernet_config SET dns = '4.4.4.4';");
    const std::string before = schemaAndHeader();

    const SaveReport save = saveIfUnchanged(RecordKind<EthernetOutConfig>::sample(2), load.stored);
    EXPECT_FALSE(save.saved);
    // Tells this refusal apart from a write that failed for another reason.
    EXPECT_TRUE(save.changedElsewhere);
    EXPECT_EQ(schemaAndHeader(), before);
}

// Tables of another shape than any version's: loads fail, saves fail, and
// neither alters the table or stamps the file.
struct OtherShape {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    // A whole CREATE TABLE statement with its closing semicolon, because the INSERT is appended
    // directly to it.
    const char* table;
};

class OtherShapeTable : public ::testing::TestWithParam<OtherShape> { };

TEST_P(OtherShapeTable, StaysAFailedLoadAndIsNeverAltered)
{
    TemporaryWorkingDirectory dir;
    // The INSERT names its columns and leaves out id, so one statement fits all the shapes. Where
    // there is an id it comes out as 1, either as the first key or from DEFAULT 1, so the row sits
    // where a load would look for it.
    RawDatabase(kDb).exec(std::string(GetParam().table)
                          + "INSERT INTO ethernet_config (ip_address, subnet_mask, default_gateway, dns, dhcp_enabled, "
                            "port) VALUES ('10.1.1.1', '255.0.0.0', '10.0.0.1', '8.8.4.4', 1, 502);");
    const std::string before = schemaAndHeader();
    // Kept separately because the schema text says nothing about the row's values.
    const auto rows = RawDatabase(kDb).rows("SELECT * FROM ethernet_config;");

    EthernetOutConfig loaded = RecordKind<EthernetOutConfig>::sample(3);
    const LoadReport load = loadEthernetOutConfigReported(kDb, loaded, true);
    EXPECT_EQ(load.outcome, LoadOutcome::Failed);
    // A failed load must leave the caller's record as it was, here still sample 3.
    EXPECT_TRUE(loaded == RecordKind<EthernetOutConfig>::sample(3));
    EXPECT_FALSE(saveEthernetOutConfigReported(kDb, RecordKind<EthernetOutConfig>::sample(2)).saved);
    // No row is expected here, and the save must still refuse because of the table's shape.
    EXPECT_FALSE(saveIfUnchanged(RecordKind<EthernetOutConfig>::sample(2), std::nullopt).saved);
    EXPECT_EQ(schemaAndHeader(), before);
    EXPECT_EQ(RawDatabase(kDb).rows("SELECT * FROM ethernet_config;"), rows);
}

// The last shape lacks end_point and has an unknown endpoint instead. A missing column alone is
// accepted in the tests above, and an unknown one beside all of today's columns is accepted in
// NewerFile below; the two together are not.
INSTANTIATE_TEST_SUITE_P(
    Shapes, OtherShapeTable,
    ::testing::Values(
        OtherShape{"port_of_another_kind",
                   "CREATE TABLE ethernet_config (id INTEGER PRIMARY KEY CHECK (id = 1), ip_address TEXT NOT NULL, "
                   "subnet_mask TEXT NOT NULL, default_gateway TEXT NOT NULL, dns TEXT NOT NULL, dhcp_enabled "
                   "INTEGER NOT NULL, port TEXT NOT NULL);"},
        OtherShape{"no_id", "CREATE TABLE ethernet_config (ip_address TEXT, subnet_mask TEXT, default_gateway TEXT, "
                            "dns TEXT, dhcp_enabled INTEGER, port INTEGER);"},
        OtherShape{"id_not_the_key", "CREATE TABLE ethernet_config (id INTEGER DEFAULT 1, ip_address TEXT, subnet_mask "
                                     "TEXT, default_gateway TEXT, dns TEXT, dhcp_enabled INTEGER, port INTEGER);"},
        OtherShape{"a_column_this_version_does_not_know",
                   "CREATE TABLE ethernet_config (id INTEGER PRIMARY KEY CHECK (id = 1), ip_address TEXT, "
                   "subnet_mask TEXT, default_gateway TEXT, dns TEXT, dhcp_enabled INTEGER, port INTEGER, "
                   "endpoint TEXT);"}),
    [](const ::testing::TestParamInfo<OtherShape>& info) { return std::string(info.param.name); });

// What a newer version added, a column and a table, keeps its values through
// both saves; its higher version stays.
TEST(NewerFile, LoadsAndKeepsWhatThisVersionDoesNotKnow)
{
    TemporaryWorkingDirectory dir;
    using K = RecordKind<WiFiConfig>;
    ASSERT_TRUE(K::save(kDb, K::sample(1)));
    // SQLite adds a NOT NULL column to a table only with a default that is not NULL. The UPDATE
    // then moves band away from that default: a save that replaced the whole row instead of
    // updating it would bring back '' and be caught.
    RawDatabase(kDb).exec("ALTER TABLE wifi_config ADD COLUMN band TEXT NOT NULL DEFAULT '';"
                          "UPDATE wifi_config SET band = '5 GHz';"
                          "CREATE TABLE cellular_config (id INTEGER PRIMARY KEY, apn TEXT NOT NULL);"
                          "INSERT INTO cellular_config VALUES (1, 'internet.example');"
                          "PRAGMA user_version = "
                          + std::to_string(settingsSchemaVersion + 1) + ";");
    WiFiConfig loaded;
    const LoadReport load = K::loadReported(kDb, loaded, true);
    ASSERT_EQ(load.outcome, LoadOutcome::Loaded) << load.reason;
    EXPECT_TRUE(loaded == K::sample(1));

    EXPECT_TRUE(saveIfUnchanged(K::sample(2), load.stored).saved);
    // Follows the conditional save on the same file, so both ways of saving have to spare band,
    // and the row ends as sample 3.
    EXPECT_TRUE(K::saveReported(kDb, K::sample(3)).saved);
    RawDatabase db(kDb);
    EXPECT_EQ(db.value("SELECT band FROM wifi_config;"), "5 GHz");
    EXPECT_EQ(db.value("SELECT apn FROM cellular_config;"), "internet.example");
    EXPECT_EQ(db.value("PRAGMA user_version;"), std::to_string(settingsSchemaVersion + 1));
    EXPECT_EQ(db.value("PRAGMA application_id;"), std::to_string(settingsApplicationId));
    EXPECT_TRUE(K::loadReported(kDb, loaded, true).outcome == LoadOutcome::Loaded && loaded == K::sample(3));
}

// The header before a save and after it: ours is stamped where the file has
// no stamp or an earlier version's, and another program's is left alone.
struct StampCase {
    const char* name;
    std::int64_t applicationId;
    int userVersion;
    std::int64_t applicationIdAfter;
    int userVersionAfter;
};

class FileStamp : public ::testing::TestWithParam<StampCase> { };

TEST_P(FileStamp, SaveStampsOnlyOurFilesAndLoadNever)
{
    const StampCase& c = GetParam();
    TemporaryWorkingDirectory dir;
    // The foreign table makes this an existing file without a serial table, so the load must
    // report Absent, not Failed.
    RawDatabase(kDb).exec("CREATE TABLE other_program (x); INSERT INTO other_program VALUES ('theirs');"
                          "PRAGMA application_id = "
                          + std::to_string(c.applicationId) + "; PRAGMA user_version = " + std::to_string(c.userVersion)
                          + ";");
    const std::string header = schemaAndHeader();
    SerialConfig loaded;
    EXPECT_EQ(loadSerialConfigReported(kDb, loaded, true).outcome, LoadOutcome::Absent);
    EXPECT_EQ(schemaAndHeader(), header);

    ASSERT_TRUE(saveSerialConfigReported(kDb, RecordKind<SerialConfig>::sample(1)).saved);
    // The first save finds no table of its own and the second finds one, and the stamp has to come
    // out the same after both.
    ASSERT_TRUE(saveSerialConfigReported(kDb, RecordKind<SerialConfig>::sample(2)).saved);
    RawDatabase db(kDb);
    EXPECT_EQ(db.value("PRAGMA application_id;"), std::to_string(c.applicationIdAfter));
    EXPECT_EQ(db.value("PRAGMA user_version;"), std::to_string(c.userVersionAfter));
    EXPECT_EQ(db.value("SELECT x FROM other_program;"), "theirs");
}

constexpr std::int64_t ours = settingsApplicationId;
constexpr int now = settingsSchemaVersion;

// With our id a lower version is raised to today's and a higher one, such as now + 4, stays. An id
// of 0 counts as unstamped only if the version is 0 too: 0 with version 3 is taken as another
// program's and kept.
INSTANTIATE_TEST_SUITE_P(Headers, FileStamp,
                         ::testing::Values(StampCase{"no_stamp", 0, 0, ours, now},
                                           StampCase{"ours_earlier", ours, now - 1, ours, now},
                                           StampCase{"ours_now", ours, now, ours, now},
                                           StampCase{"ours_newer", ours, now + 4, ours, now + 4},
                                           StampCase{"another_programs_id", 0x12345678, 7, 0x12345678, 7},
                                           StampCase{"another_programs_version", 0, 3, 0, 3}),
                         [](const ::testing::TestParamInfo<StampCase>& info) { return std::string(info.param.name); });

// Here no file exists beforehand, unlike in the cases above, so the save has to create it and
// stamp it.
TEST(FileStampOfANewFile, FirstSaveStampsIt)
{
    TemporaryWorkingDirectory dir;
    ASSERT_TRUE(saveLoRaConfig(kDb, RecordKind<LoRaConfig>::sample(1)));
    RawDatabase db(kDb);
    EXPECT_EQ(db.value("PRAGMA application_id;"), std::to_string(settingsApplicationId));
    EXPECT_EQ(db.value("PRAGMA user_version;"), std::to_string(settingsSchemaVersion));
}

}  // namespace
}  // namespace Kelvaron
