// SPDX-License-Identifier: MIT
// The real store on settings.db files in bad states: each gives its diagnostic and
// result, never crashes, and leaves what was there exactly as it was. Every
// operation runs in a child process, so a crash or a leak is a failed case.
#include "isolated_run.h"
#include "store/busy_wait.h"
#include "support/raw_database.h"
#include "support/record_kinds.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Kelvaron::Test {
namespace {

// Drives the store from child processes against files prepared in the parent, then compares
// results, messages and file contents. The table built by badFileCases pairs a way of preparing
// the directory with an operation and its expected outcome, and one typed test walks that table
// for each record kind. Kept, fresh and sentinel records have differing contents, so a comparison
// tells an old row, a new row and an untouched record apart. Each test enters a temporary working
// directory before it uses this relative name, and a lock taken during preparation must outlive
// the operations tried against it.
const std::string kDb = "settings.db";

// The locks below are held for good; a short wait keeps the cases quick (the
// real wait is tried in store_lock_wait_test).
class ShortBusyWait : public ::testing::Environment {
public:
    // The expected "locked" text in badFileCases quotes this 100 ms, so the two must be changed
    // together.
    void SetUp() override { setBusyWait(std::chrono::milliseconds(100)); }
};
// Registration happens during static initialisation, before the tests start, and GoogleTest takes
// ownership of the object and deletes it.
const auto* const shortBusyWait = ::testing::AddGlobalTestEnvironment(new ShortBusyWait);

// The short head of a long text, for failure messages.
std::string head(const std::string& text) { return text.size() > 300 ? text.substr(0, 300) + "..." : text; }

// settings.db as it stands (bytes, directory listing or absence) and the names
// beside it, to show that an operation left the directory alone.
std::string snapshot()
{
    namespace fs = std::filesystem;
    // The names matter as much as the bytes: a journal or other file left beside settings.db makes
    // the two snapshots differ.
    std::string s = "names:";
    for (const auto& entry : fs::directory_iterator("."))
        s += entry.path().filename().string() + ",";
    // symlink_status does not follow a link, so a link whose target is missing still counts as
    // something present.
    const auto status = fs::symlink_status(kDb);
    if (!fs::exists(status))
        return s + " settings.db missing";
    if (fs::is_directory(status)) {
        s += " settings.db directory:";
        for (const auto& entry : fs::directory_iterator(kDb))
            s += entry.path().filename().string() + ",";
        return s;
    }
    // An unreadable file gets a marker instead of an exception, so the text can still be compared.
    return s + " settings.db bytes:" + readFileBytes(kDb).value_or("<unreadable>");
}

// The row that is in the file before the tried operation. Texts carry the column name and numbers
// grow with the index, so values read into the wrong column show up.
template <class Record>
Record keptRecord()
{
    return makeRecord<Record>([](int, const char* name) { return std::string("kept ") + name; },
                              [](int i, const char*) { return 100 + i; });
}

// The row a save tries to write. For the same index its number is 101 above the kept one (201
// against 100 at index 0), and its texts have another prefix, so a save that got through cannot
// look like the kept row.
template <class Record>
Record freshRecord()
{
    return makeRecord<Record>([](int, const char* name) { return std::string("fresh ") + name; },
                              [](int i, const char*) { return 201 + i; });
}

// What a load is handed: a failed load must leave it exactly so.
template <class Record>
Record sentinelRecord()
{
    return makeRecord<Record>([](int, const char*) { return std::string("untouched"); },
                              [](int, const char*) { return 7; });
}

// Makes an SQL text literal by doubling each single quote: O'Brien becomes 'O''Brien'.
std::string sqlValue(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("''") : std::string(1, c);
    return quoted + "'";
}

// The row as another program would write it (the passphrase in plain).
template <class Record>
std::string insertSql(const Record& record, const std::string& extraColumn = {}, const std::string& extraValue = {})
{
    std::string names = "id", values = "1";
    // Names and values grow in the same visit, which keeps the two lists in step whatever order
    // the fields come in. Fields that are not text go through int, so a true flag is written as 1.
    RecordKind<Record>::fields(record, [&](const char* name, const auto& field) {
        using Field = std::decay_t<decltype(field)>;
        names += std::string(", ") + name;
        if constexpr (std::is_same_v<Field, std::string>)
            values += ", " + sqlValue(field);
        else
            values += ", " + std::to_string(static_cast<int>(field));
    });
    // The extra value is pasted in as SQL, so a text must bring its own quotes, as 'x' does in the
    // extra_required_column case.
    if (!extraColumn.empty()) {
        names += ", " + extraColumn;
        values += ", " + extraValue;
    }
    return std::string("INSERT INTO ") + RecordKind<Record>::table + " (" + names + ") VALUES (" + values + ");";
}

// Every column starts with a comma, so the result can only follow an earlier column such as id.
// With the constraint " NOT NULL", a text column named password gives ", password TEXT NOT NULL";
// an empty constraint lets the column hold NULL.
template <class Record>
std::string columnsSql(const std::string& constraint)
{
    std::string sql;
    for (const Column& c : columnsOf<Record>())
        sql += ", " + c.name + (c.text ? " TEXT" : " INTEGER") + constraint;
    return sql;
}

// The answer comes back from the child as text, "true" or "false", beside its captured output, so
// callers compare strings.
template <class Record>
IsolatedRun isolatedSave(const Record& record, Permissions permissions = Permissions::AsIs)
{
    return runIsolated([&] { return RecordKind<Record>::save(kDb, record) ? "true" : "false"; }, permissions);
}

// Payload: "true " or "false " and the record as the load left it.
template <class Record>
IsolatedRun isolatedLoad(bool quiet, Permissions permissions = Permissions::AsIs)
{
    return runIsolated(
        [quiet] {
            // The record is filled inside the child, and the parent's memory never sees it; it has
            // to be serialized into the payload to be checked.
            Record record = sentinelRecord<Record>();
            const bool ok = RecordKind<Record>::load(kDb, record, quiet);
            return std::string(ok ? "true " : "false ") + serialize(record);
        },
        permissions);
}

// Turns the outcome into the word that the told column of the case table starts with. The switch
// has no default, so the final "?" is reached only by a value outside the three enumerators.
const char* outcomeName(LoadOutcome outcome)
{
    switch (outcome) {
    case LoadOutcome::Loaded:
        return "loaded";
    case LoadOutcome::Absent:
        return "absent";
    case LoadOutcome::Failed:
        return "failed";
    }
    return "?";
}

// Payload: "saved", or "failed: " and the reason.
template <class Record>
IsolatedRun isolatedReportedSave(const Record& record, Permissions permissions)
{
    return runIsolated(
        [&] {
            const SaveReport report = RecordKind<Record>::saveReported(kDb, record);
            return report.saved ? std::string("saved") : "failed: " + report.reason;
        },
        permissions);
}

// Payload: the outcome, ": " and the reason when failed, then "|" and the record as the load left it.
template <class Record>
IsolatedRun isolatedReportedLoad(bool quiet, Permissions permissions)
{
    return runIsolated(
        [quiet] {
            Record record = sentinelRecord<Record>();
            const LoadReport report = RecordKind<Record>::loadReported(kDb, record, quiet);
            std::string told = outcomeName(report.outcome);
            // The reason is added for Failed alone, so loaded and absent stay bare words before
            // the bar.
            if (report.outcome == LoadOutcome::Failed)
                told += ": " + report.reason;
            return told + "|" + serialize(record);
        },
        permissions);
}

// The store itself writes the kept row (sealed passphrase and all).
template <class Record>
void storeKept()
{
    // This has to run before a case changes modes or takes a lock, since either would stop this
    // save too. A failure throws, so a case never goes on without its kept row.
    const IsolatedRun run = isolatedSave(keptRecord<Record>());
    if (!run.completed || run.payload != "true")
        throw std::runtime_error("could not store the kept row: " + run.how + run.err);
}

enum class Op { Save, Load };

// One row of the table: how to bring the directory into its state, what to try there, and what the
// plain and the reporting operation must answer.
struct BadFileCase {
    std::string name;
    std::function<std::shared_ptr<void>()> prepare;  // returns what must stay alive (a lock)
    Op op;
    Permissions permissions;
    // What the plain save or load returns. A load gives false both for an absent row and for a
    // failure; only told separates them.
    bool result;
    std::string err;  // the one diagnostic line (a load with quiet writes none)
    // What the reporting operation tells: "saved", "loaded", "absent", or
    // "failed: " and the beginning of the technician's reason.
    std::string told;
};

// For states that need nothing held open; it gives those lambdas the same return type as the ones
// that hand back a lock.
std::shared_ptr<void> nothing() { return nullptr; }

// Builds the table without touching the disk: the lambdas run later, one per case, inside that
// case's own directory. They capture the table name by value because the locals here are gone by
// then.
template <class Record>
std::vector<BadFileCase> badFileCases()
{
    using K = RecordKind<Record>;
    const std::string table = K::table;
    // The expected messages for a table of another shape name the first column that is missing, so
    // they depend on the column order of the record kind.
    const std::string first = columnsOf<Record>().front().name;
    const auto notADatabase = [] {
        std::string garbage;
        // The line is 42 bytes long, so 195 of them make 8190, still short, and the loop ends at
        // 196 lines or 8232 bytes. That is well past the 100-byte SQLite header, so the file is
        // refused for its contents and not for being too short.
        while (garbage.size() < 8192)
            garbage += "this is not a database; it is a text file\n";
        writeFileBytes(kDb, garbage);
        return nothing();
    };
    // The table has the right name but lacks the record's columns, so both operations fail while
    // their statement is being prepared. Its one row belongs to someone else and must survive.
    const auto otherShape = [table] {
        RawDatabase db(kDb);
        db.exec("CREATE TABLE " + table
                + " (id INTEGER PRIMARY KEY, value TEXT);"
                  "INSERT INTO "
                + table + " VALUES (1, 'kept by another program');");
        return nothing();
    };
    // Without a primary key or unique constraint on id, SQLite finds nothing for ON CONFLICT to
    // match and refuses the save, while a plain select still works. The row comes from insertSql,
    // so the load also covers a passphrase stored in plain.
    const auto idWithoutKey = [table] {
        RawDatabase db(kDb);
        db.exec("CREATE TABLE " + table + " (id INTEGER" + columnsSql<Record>("") + ");"
                + insertSql(keptRecord<Record>()));
        return nothing();
    };
    // The known columns are all there, so the save's statement prepares and fails only when it
    // runs, because nothing supplies the required extra column. A load does not need that column
    // and succeeds.
    const auto extraRequiredColumn = [table] {
        RawDatabase db(kDb);
        db.exec("CREATE TABLE " + table + " (id INTEGER PRIMARY KEY CHECK (id = 1)" + columnsSql<Record>(" NOT NULL")
                + ", extra TEXT NOT NULL);" + insertSql(keptRecord<Record>(), "extra", "'x'"));
        return nothing();
    };
    const auto directory = [] {
        std::filesystem::create_directory(kDb);
        return nothing();
    };
    // The row is stored first, while the file can still be written. File modes do not hold back a
    // superuser, so the cases that rest on chmod ask for Enforced.
    const auto readOnlyFile = [] {
        storeKept<Record>();
        ::chmod(kDb.c_str(), 0444);
        return nothing();
    };
    // With no table yet, the save stops at an earlier step than in read_only_file: the expected
    // message starts with "SQL error" instead of "Failed to execute statement". The load finds no
    // table and reports absent.
    const auto readOnlyFileWithoutTable = [] {
        RawDatabase(kDb).exec("CREATE TABLE other_program (x);");
        ::chmod(kDb.c_str(), 0444);
        return nothing();
    };
    // The file itself keeps its write permission, but SQLite must create a rollback journal beside
    // it before changing it, and the folder forbids that. Mode 0555 still allows listing, which
    // snapshot needs.
    const auto readOnlyDirectory = [] {
        storeKept<Record>();
        ::chmod(".", 0555);
        return nothing();
    };
    // Here a load reports that the file cannot be opened, not that the row is absent, since SQLite
    // can neither find the file nor create it.
    const auto readOnlyEmptyDirectory = [] {
        ::chmod(".", 0555);
        return nothing();
    };
    // An exclusive transaction shuts out readers as well as writers, so both operations fail. The
    // connection travels back as shared_ptr<void>, which still knows how to destroy it; dropping
    // the pointer would close the connection and end the transaction.
    const auto exclusiveLock = [] {
        storeKept<Record>();
        auto holder = std::make_shared<RawDatabase>(kDb);
        holder->exec("BEGIN EXCLUSIVE;");
        return std::shared_ptr<void>(holder);
    };
    // An immediate transaction reserves the right to write but still lets others read, so the save
    // fails when its statement runs and the load succeeds.
    const auto writeLock = [] {
        storeKept<Record>();
        auto holder = std::make_shared<RawDatabase>(kDb);
        holder->exec("BEGIN IMMEDIATE;");
        return std::shared_ptr<void>(holder);
    };
    // The table stays and only its row goes, so the load reports absent, with the message each
    // record kind defines for a missing row.
    const auto emptyTable = [table] {
        storeKept<Record>();
        RawDatabase(kDb).exec("DELETE FROM " + table + ";");
        return nothing();
    };
    // Short names keep the table readable: P runs the operation as the test runs, E is for the
    // states made with chmod.
    const auto P = Permissions::AsIs;
    const auto E = Permissions::Enforced;
    const std::string cantOpen = "Can't open database: unable to open database file\n";
    // These texts are compared as beginnings, so what follows may vary; the one for an alien table
    // stops at the open bracket for that reason.
    const std::string damaged = "failed: settings.db is damaged or is not a settings database.";
    const std::string alien = "failed: settings.db holds a table this tool cannot use (";
    const std::string unopenable = "failed: settings.db cannot be opened.";
    const std::string readOnly = "failed: settings.db cannot be written: the file or its folder is read-only.";
    const std::string locked =
        "failed: settings.db is in use by another program and stayed locked for more than 100 ms.";
    // A save and a load of the same state share a name and are told apart by op in the trace.
    // Every save listed here fails, so its snapshot must stay equal too; successful saves are
    // covered by the later tests.
    return {
        {"not_a_database", notADatabase, Op::Save, P, false, "SQL error: file is not a database\n", damaged},
        {"not_a_database", notADatabase, Op::Load, P, false,
         "Failed to prepare select statement: file is not a database\n", damaged},
        {"table_of_another_shape", otherShape, Op::Save, P, false,
         "Failed to prepare statement: table " + table + " has no column named " + first + "\n", alien},
        {"table_of_another_shape", otherShape, Op::Load, P, false,
         "Failed to prepare select statement: no such column: " + first + "\n", alien},
        {"id_without_key", idWithoutKey, Op::Save, P, false,
         "Failed to prepare statement: ON CONFLICT clause does not match any PRIMARY KEY or UNIQUE constraint\n",
         alien},
        {"id_without_key", idWithoutKey, Op::Load, P, true, "", "loaded"},
        {"extra_required_column", extraRequiredColumn, Op::Save, P, false,
         "Failed to execute statement: NOT NULL constraint failed: " + table + ".extra\n", alien},
        {"extra_required_column", extraRequiredColumn, Op::Load, P, true, "", "loaded"},
        {"directory_named_settings_db", directory, Op::Save, P, false, cantOpen, unopenable},
        {"directory_named_settings_db", directory, Op::Load, P, false, cantOpen, unopenable},
        {"read_only_file", readOnlyFile, Op::Save, E, false,
         "Failed to execute statement: attempt to write a readonly database\n", readOnly},
        {"read_only_file", readOnlyFile, Op::Load, E, true, "", "loaded"},
        {"read_only_file_without_table", readOnlyFileWithoutTable, Op::Save, E, false,
         "SQL error: attempt to write a readonly database\n", readOnly},
        {"read_only_file_without_table", readOnlyFileWithoutTable, Op::Load, E, false,
         "Failed to prepare select statement: no such table: " + table + "\n", "absent"},
        {"read_only_directory", readOnlyDirectory, Op::Save, E, false,
         "Failed to execute statement: attempt to write a readonly database\n", readOnly},
        {"read_only_directory", readOnlyDirectory, Op::Load, E, true, "", "loaded"},
        {"read_only_directory_without_file", readOnlyEmptyDirectory, Op::Save, E, false, cantOpen, unopenable},
        {"read_only_directory_without_file", readOnlyEmptyDirectory, Op::Load, E, false, cantOpen, unopenable},
        {"exclusive_lock", exclusiveLock, Op::Save, P, false, "SQL error: database is locked\n", locked},
        {"exclusive_lock", exclusiveLock, Op::Load, P, false,
         "Failed to prepare select statement: database is locked\n", locked},
        {"write_lock", writeLock, Op::Save, P, false, "Failed to execute statement: database is locked\n", locked},
        {"write_lock", writeLock, Op::Load, P, true, "", "loaded"},
        {"empty_table", emptyTable, Op::Load, P, false, K::noRowMessage, "absent"},
    };
}

template <class Record>
class StoreUnderBadFiles : public ::testing::Test {
};

using Kinds = ::testing::Types<EthernetInConfig, EthernetOutConfig, WiFiConfig, LoRaConfig, SerialConfig>;
// The suite must be tied to its types before the first TYPED_TEST that uses it; each test below
// then runs once per record kind.
TYPED_TEST_SUITE(StoreUnderBadFiles, Kinds);

// A failed check here does not stop the test, so the comparisons after it still run and add their
// details.
void expectCompleted(const IsolatedRun& run) { EXPECT_TRUE(run.completed) << run.how << "\nstderr: " << head(run.err); }

TYPED_TEST(StoreUnderBadFiles, GivesItsDiagnosticAndLeavesTheFileAsItWas)
{
    using Record = TypeParam;
    const std::string kept = "true " + serialize(keptRecord<Record>());
    const std::string untouched = "false " + serialize(sentinelRecord<Record>());
    for (const BadFileCase& c : badFileCases<Record>()) {
        SCOPED_TRACE(c.name + (c.op == Op::Save ? " (save)" : " (load)"));
        TemporaryWorkingDirectory dir;
        // Declared after dir, so it is destroyed first: the lock's connection closes before the
        // temporary directory goes.
        const std::shared_ptr<void> keepAlive = c.prepare();
        // Taken after prepare, so the prepared state itself is the reference.
        const std::string before = snapshot();
        if (c.op == Op::Save) {
            const IsolatedRun run = isolatedSave(freshRecord<Record>(), c.permissions);
            expectCompleted(run);
            EXPECT_EQ(run.payload, c.result ? "true" : "false");
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err, c.err);

            // The reporting save runs on the same directory as the plain one, which works only
            // because the first attempt left it unchanged. Both must write the same diagnostic.
            const IsolatedRun reported = isolatedReportedSave(freshRecord<Record>(), c.permissions);
            expectCompleted(reported);
            EXPECT_TRUE(reported.payload.starts_with(c.told)) << reported.payload;
            EXPECT_EQ(reported.err, c.err);
        } else {
            // Quiet may silence the diagnostic but must change neither the result nor the record.
            for (const bool quiet : {false, true}) {
                const IsolatedRun run = isolatedLoad<Record>(quiet, c.permissions);
                expectCompleted(run);
                // a successful load gives the kept row, a failed one leaves its record alone
                const std::string& expected = c.result ? kept : untouched;
                // Comparing inside EXPECT_TRUE keeps a failure short: EXPECT_EQ would print both
                // texts in full, while head cuts them at 300 characters.
                EXPECT_TRUE(run.payload == expected)
                    << "quiet " << quiet << "\nloaded:   " << head(run.payload) << "\nexpected: " << head(expected);
                EXPECT_EQ(run.out, "");
                EXPECT_EQ(run.err, quiet ? "" : c.err);

                // The reporting load tells the same apart; only Loaded changes the record.
                const IsolatedRun reported = isolatedReportedLoad<Record>(quiet, c.permissions);
                expectCompleted(reported);
                // The last bar is the separator, so a reason may contain bars but the serialized
                // record may not; the kept and sentinel texts have none.
                const std::size_t bar = reported.payload.rfind('|');
                EXPECT_TRUE(reported.payload.substr(0, bar).starts_with(c.told)) << reported.payload.substr(0, bar);
                // The expected text is in the plain load's form, so everything up to the first
                // space is cut: "true " loses 5 characters, "false " 6, and the record alone
                // remains.
                EXPECT_TRUE(reported.payload.substr(bar + 1) == expected.substr(expected.find(' ') + 1))
                    << head(reported.payload);
                EXPECT_EQ(reported.err, run.err);
            }
        }
        EXPECT_TRUE(snapshot() == before) << "settings.db changed:\n" << head(snapshot()) << "\nwas:\n" << head(before);
    }
}

// Another program wrote NULL into every column: it loads as empty texts and zeros,
// and the next save writes the whole row.
TYPED_TEST(StoreUnderBadFiles, NullColumnsLoadAsEmptyAndTheNextSaveReplacesThem)
{
    using Record = TypeParam;
    const std::string table = RecordKind<Record>::table;
    TemporaryWorkingDirectory dir;
    {
        RawDatabase db(kDb);
        // The columns carry no constraint, so an insert that names only id leaves all the others
        // NULL. The inner block closes this connection before a child opens the file.
        db.exec("CREATE TABLE " + table + " (id INTEGER PRIMARY KEY CHECK (id = 1)" + columnsSql<Record>("") + ");"
                + "INSERT INTO " + table + " (id) VALUES (1);");
    }
    const Record empty =
        makeRecord<Record>([](int, const char*) { return std::string(); }, [](int, const char*) { return 0; });
    IsolatedRun run = isolatedLoad<Record>(false);
    expectCompleted(run);
    EXPECT_EQ(run.payload, "true " + serialize(empty));
    EXPECT_EQ(run.err, "");

    run = isolatedSave(freshRecord<Record>());
    expectCompleted(run);
    EXPECT_EQ(run.payload, "true");
    // Looks at the last column in the raw file, because a load would show NULL as an empty text or
    // zero. The load after it checks the whole row.
    EXPECT_EQ(RawDatabase(kDb).value("SELECT count(*) FROM " + table + " WHERE " + columnsOf<Record>().back().name
                                     + " IS NULL;"),
              "0");
    run = isolatedLoad<Record>(false);
    expectCompleted(run);
    EXPECT_EQ(run.payload, "true " + serialize(freshRecord<Record>()));
}

// A flag column holding 2 or -1 (another program's writing) loads as true; the
// next save writes 1.
template <class Record>
class FlagWrittenByAnotherProgram : public ::testing::Test {
};

using KindsWithAFlag = ::testing::Types<EthernetOutConfig, WiFiConfig>;
TYPED_TEST_SUITE(FlagWrittenByAnotherProgram, KindsWithAFlag);

TYPED_TEST(FlagWrittenByAnotherProgram, TwoOrMinusOneLoadsTrueAndIsSavedAsOne)
{
    using Record = TypeParam;
    const std::string table = RecordKind<Record>::table;
    std::string flag;
    Record probe;
    // Finds the flag's column name by visiting the fields of a default record; with more than one
    // bool, the last would be taken.
    RecordKind<Record>::fields(probe, [&](const char* name, auto& field) {
        if constexpr (std::is_same_v<std::decay_t<decltype(field)>, bool>)
            flag = name;
    });
    // Stops here if no flag was found, since the UPDATE below would otherwise be built without a
    // column name.
    ASSERT_FALSE(flag.empty()) << table << " has no flag";
    for (const int stored : {2, -1}) {
        SCOPED_TRACE(stored);
        TemporaryWorkingDirectory dir;
        storeKept<Record>();
        // Written directly, because a bool field in a record could not carry 2 or -1. No WHERE is
        // needed: the table has just the kept row.
        RawDatabase(kDb).exec("UPDATE " + table + " SET " + flag + " = " + std::to_string(stored) + ";");
        Record expected = keptRecord<Record>();
        // The expected record is the kept one with its flag set to true. Comparing name with the
        // std::string flag compares characters, not pointers.
        RecordKind<Record>::fields(expected, [&](const char* name, auto& field) {
            if constexpr (std::is_same_v<std::decay_t<decltype(field)>, bool>)
                field = name == flag ? true : field;
        });
        IsolatedRun run = isolatedLoad<Record>(false);
        expectCompleted(run);
        EXPECT_EQ(run.payload, "true " + serialize(expected));

        run = isolatedSave(expected);
        expectCompleted(run);
        EXPECT_EQ(run.payload, "true");
        // Read from the raw file, since a load would also turn a leftover 2 or -1 into true and
        // hide it.
        EXPECT_EQ(RawDatabase(kDb).value("SELECT " + flag + " FROM " + table + ";"), "1");
    }
}

// Ten texts with quotes, statement ends, format marks, control characters and outer spaces. One
// mixes valid UTF-8 with bytes that are not, so it survives only if nothing converts the text; one
// is empty.
std::vector<std::string> hostileTexts()
{
    return {
        "'); DROP TABLE wifi_config; --",
        "\"double\" and 'single' quotes, O'Brien",
        "a;b;;c; ",
        "x' OR '1'='1",
        "%s%n%x%d%%",
        "caf\xc3\xa9 \xe2\x80\xa8 \x80\xff\xfe bytes above 127",
        "back\\slash\\",
        "  leading and trailing spaces  ",
        "",
        "line\nbreak\ttab\rreturn\x01\x7f",
    };
}

// A text of n bytes holding every byte from 1 to 255.
std::string allBytes(std::size_t n, int shift)
{
    std::string text(n, '\0');
    // With shift 0 the bytes run 1, 2, up to 255 at i = 254, then start again at 1; with shift 3
    // the first byte is 4. Adding 1 after the remainder keeps a NUL byte out. All 255 values
    // appear only when n is at least 255.
    for (std::size_t i = 0; i < n; ++i)
        text[i] = static_cast<char>(1 + (i + static_cast<std::size_t>(shift)) % 255);
    return text;
}

// Texts of every awkward kind, and of 1 MiB, are stored and loaded back byte for
// byte in every text column; no fragment of them runs as SQL, and the password
// column never holds the passphrase in plain.
TYPED_TEST(StoreUnderBadFiles, AwkwardAndHugeTextsComeBackUnchanged)
{
    using Record = TypeParam;
    const std::string table = RecordKind<Record>::table;
    const std::vector<std::string> texts = hostileTexts();
    std::vector<Record> records;
    // Each round moves the texts on by one column, so over ten records every text column meets
    // every text: at shift 9, column 1 gets text (1 + 9) % 10 = 0. Numbers follow the pattern
    // shift * 10 + i, so record 2 has 21 at index 1.
    for (std::size_t shift = 0; shift < texts.size(); ++shift)
        records.push_back(makeRecord<Record>(
            [&](int i, const char*) { return texts[(static_cast<std::size_t>(i) + shift) % texts.size()]; },
            [&](int i, const char*) { return static_cast<int>(shift) * 10 + i; }));
    // 1 << 20 is 1048576 bytes. The index shifts the pattern, so two huge columns differ, and the
    // numbers -1, -2 and so on cover negative values.
    records.push_back(makeRecord<Record>([](int i, const char*) { return allBytes(1 << 20, i); },
                                         [](int i, const char*) { return -1 - i; }));
    TemporaryWorkingDirectory dir;
    // A table of another program stands in the file from the start; if part of a text ran as SQL,
    // the checks on tables and contents below could show it.
    RawDatabase(kDb).exec("CREATE TABLE other_program (x); INSERT INTO other_program VALUES ('still here');");
    // All records go into the same file, so each save after the first replaces the row before it,
    // and the count must stay at 1.
    for (const Record& record : records) {
        IsolatedRun run = isolatedSave(record);
        expectCompleted(run);
        EXPECT_EQ(run.payload, "true");
        EXPECT_EQ(run.err, "");
        run = isolatedLoad<Record>(false);
        expectCompleted(run);
        EXPECT_TRUE(run.payload == "true " + serialize(record)) << head(run.payload);

        RawDatabase db(kDb);
        // Asks for the whole list of other tables, so both a dropped table and an unexpected new
        // one fail the check.
        EXPECT_EQ(db.rows("SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'other_program';"),
                  (std::vector<std::vector<std::string>>{{table}}));
        EXPECT_EQ(db.value("SELECT x FROM other_program;"), "still here");
        EXPECT_EQ(db.value("SELECT count(*) FROM " + table + ";"), "1");
        RecordKind<Record>::fields(record, [&](const char* name, const auto& field) {
            if constexpr (std::is_same_v<std::decay_t<decltype(field)>, std::string>) {
                // Reads the column past the store, which shows what is really in the file; the
                // load above would show only the text after unsealing.
                const std::string stored = db.value(std::string("SELECT ") + name + " FROM " + table + ";");
                // The name is a C string, so it is wrapped to compare its characters. The length
                // limit leaves out the empty text, which find would report at position 0 of
                // anything.
                if (std::string(name) != "password") {
                    EXPECT_TRUE(stored == field) << name << ": " << head(stored);
                } else if (field.size() >= 4) {
                    EXPECT_EQ(stored.find(field), std::string::npos) << "passphrase in plain";
                }
            }
        });
    }
}

}  // namespace
}  // namespace Kelvaron::Test
