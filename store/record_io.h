// SPDX-License-Identifier: MIT
// The one save and the one load that all five record kinds share, driven by
// their table descriptions (store/record_tables.h).
#pragma once

#include "store/busy_wait.h"
#include "store/diagnostics.h"
#include "store/load_report.h"
#include "store/passphrase_seal.h"
#include "store/record_tables.h"
#include "store/schema_version.h"
#include "store/settings_store.h"
#include "store/sqlite_handles.h"
#include "store/store_problem.h"
#include "store/table_shape.h"

#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace Kelvaron {

namespace RecordIo {

inline std::string columnText(sqlite3_stmt* statement, int index)
{
    const unsigned char* text = sqlite3_column_text(statement, index);
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

// True when the value in the result column is one the column's record field
// can hold: NULL (an empty text or 0, as before), a text of at most the limit
// in a text column, a 32-bit integer in a number or flag column. Looks only at
// the storage class and the length, so a huge text is never copied.
inline bool holdsUsableValue(sqlite3_stmt* statement, int index, ColumnKind kind)
{
    const int type = sqlite3_column_type(statement, index);
    if (type == SQLITE_NULL)
        return true;
    switch (kind) {
    case ColumnKind::Text:
        return type == SQLITE_TEXT && static_cast<std::size_t>(sqlite3_column_bytes(statement, index)) <= maxTextBytes;
    case ColumnKind::SealedText:
        // The plain passphrase is measured again once opened.
        return type == SQLITE_TEXT
               && static_cast<std::size_t>(sqlite3_column_bytes(statement, index)) <= longestSealedColumn(maxTextBytes);
    case ColumnKind::Int32:
    case ColumnKind::Flag: {
        if (type != SQLITE_INTEGER)
            return false;
        const sqlite3_int64 value = sqlite3_column_int64(statement, index);
        return value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
    }
    }
    return false;
}

// The first text column whose text the file may not hold, or null. Kept
// sealed columns are not written, so their field does not count.
template <class Record>
const Column<Record>* overlongText(const Table<Record>& table, const Record& config, SealedColumns sealedColumns)
{
    for (const Column<Record>& column : table.columns) {
        if (!column.text || (sealedColumns == SealedColumns::Keep && column.kind == ColumnKind::SealedText))
            continue;
        if ((config.*column.text).size() > maxTextBytes)
            return &column;
    }
    return nullptr;
}

// A reason from a key source, kept to the one line of its diagnostic.
inline std::string oneLine(std::string text)
{
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    return text;
}

// Opens the database at path (made when missing) and sets its busy wait
// before any statement runs, so that another instance's save is waited for
// instead of failing at once. Returns the library's result.
inline int openDatabase(const std::string& path, Database& db)
{
    sqlite3* opened = nullptr;
    const int result = sqlite3_open(path.c_str(), &opened);
    db.reset(opened);
    if (result == SQLITE_OK)
        waitWhenBusy(db.get());
    return result;
}

// The failure report for the connection's latest error.
inline SaveReport saveFailed(const std::string& path, sqlite3* db, int result)
{
    return {false, databaseProblem(path, result, db ? sqlite3_errmsg(db) : "")};
}

inline LoadReport loadFailed(const std::string& path, sqlite3* db, int result)
{
    return {LoadOutcome::Failed, databaseProblem(path, result, db ? sqlite3_errmsg(db) : ""), false};
}

// True only when the schema can be read and holds nothing of that name: a
// missing table is absent, a table of another shape is not.
inline bool tableIsMissing(sqlite3* db, std::string_view table)
{
    // Names match as SQL matches them, without regard to case.
    const char* sql = "SELECT count(*) FROM sqlite_master WHERE name = ?1 COLLATE NOCASE;";
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &prepared, nullptr) != SQLITE_OK) {
        sqlite3_finalize(prepared);
        return false;
    }
    Statement statement(prepared);
    sqlite3_bind_text(statement.get(), 1, table.data(), static_cast<int>(table.size()), SQLITE_STATIC);
    return sqlite3_step(statement.get()) == SQLITE_ROW && sqlite3_column_int(statement.get(), 0) == 0;
}

// Sealed forms of the record's sealed columns, by column index; they must
// outlive the statement, which binds them without a copy.
template <class Record>
SaveReport sealColumns(const Table<Record>& table, const Record& config, std::vector<std::string>& sealed)
{
    sealed.resize(table.columns.size());
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        const Column<Record>& column = table.columns[i];
        if (column.kind != ColumnKind::SealedText)
            continue;
        SealedPassphrase result = sealPassphrase(config.*column.text);
        if (!result.column) {
            const std::string why = oneLine(result.problem);
            writeDiagnostic(stderr, {"Failed to protect WiFi password: ", why, "\n"});
            return {false, passphraseSealProblem(why, oneLine(result.remedy))};
        }
        sealed[i] = std::move(*result.column);
    }
    return {true, {}};
}

template <class Record>
bool hasSealedColumn(const Table<Record>& table)
{
    for (const auto& column : table.columns)
        if (column.kind == ColumnKind::SealedText)
            return true;
    return false;
}

}  // namespace RecordIo

namespace RecordIo {

// One result column, read by storage class first, so that no value is
// converted and a later read of the same row sees it as it is.
inline StoredValue storedValue(sqlite3_stmt* statement, int index)
{
    StoredValue value{sqlite3_column_type(statement, index), {}};
    switch (value.storageClass) {
    case SQLITE_INTEGER:
        value.bytes = std::to_string(sqlite3_column_int64(statement, index));
        break;
    case SQLITE_FLOAT: {
        const double number = sqlite3_column_double(statement, index);
        value.bytes.assign(reinterpret_cast<const char*>(&number), sizeof number);
        break;
    }
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        const void* bytes = sqlite3_column_blob(statement, index);
        const int size = sqlite3_column_bytes(statement, index);
        if (bytes)
            value.bytes.assign(static_cast<const char*>(bytes), static_cast<std::size_t>(size));
        break;
    }
    default:
        break;
    }
    return value;
}

// The row the statement stands on, a select of the held columns; a column the
// table lacks is a value of no storage class.
inline StoredRow storedRow(sqlite3_stmt* statement, const HeldColumns& held)
{
    StoredRow row{true, {}};
    row.values.reserve(held.held.size());
    for (std::size_t i = 0; i < held.held.size(); ++i) {
        const int place = held.place(i);
        row.values.push_back(place < 0 ? StoredValue{} : storedValue(statement, place));
    }
    return row;
}

// Runs one statement that returns nothing; a failure writes its diagnostic line.
inline int execute(sqlite3* db, const char* sql)
{
    char* execError = nullptr;
    const int result = sqlite3_exec(db, sql, nullptr, nullptr, &execError);
    SqliteErrorText execErrorText(execError);
    if (result != SQLITE_OK)
        writeDiagnostic(stderr, {"SQL error: ", execError ? execError : sqlite3_errmsg(db), "\n"});
    return result;
}

// Opens the database for a save and makes the table where it is missing.
template <class Record>
SaveReport openForSave(const Table<Record>& table, const std::string& path, Database& db)
{
    const bool existed = fileExists(path);
    if (const int result = openDatabase(path, db); result != SQLITE_OK) {
        writeDiagnostic(stderr, {"Can't open database: ", sqlite3_errmsg(db.get()), "\n"});
        return saveFailed(path, db.get(), result);
    }
    if (!existed)
        writeDiagnostic(stdout, {"Database file '", path, "' was just created.\n"});

    if (const int result = execute(db.get(), createStatement(table).c_str()); result != SQLITE_OK)
        return saveFailed(path, db.get(), result);

    // A replaced plain passphrase must not linger in the freed space of a page.
    if (hasSealedColumn(table))
        sqlite3_exec(db.get(), "PRAGMA secure_delete = ON;", nullptr, nullptr, nullptr);
    return {true, {}};
}

// Writes row 1 from `config`; `sealed` holds the sealed columns' forms.
template <class Record>
SaveReport writeRow(const Table<Record>& table, const std::string& path, sqlite3* db, const Record& config,
                    const std::vector<std::string>& sealed, SealedColumns sealedColumns)
{
    sqlite3_stmt* prepared = nullptr;
    const std::string upsert = upsertStatement(table, sealedColumns);
    const int prepareResult = sqlite3_prepare_v2(db, upsert.c_str(), -1, &prepared, nullptr);
    Statement statement(prepared);
    if (prepareResult != SQLITE_OK) {
        writeDiagnostic(stderr, {"Failed to prepare statement: ", sqlite3_errmsg(db), "\n"});
        return saveFailed(path, db, prepareResult);
    }

    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        const Column<Record>& column = table.columns[i];
        const int parameter = static_cast<int>(i) + 1;
        switch (column.kind) {
        case ColumnKind::Text:
            sqlite3_bind_text(statement.get(), parameter, (config.*column.text).c_str(), -1, SQLITE_STATIC);
            break;
        case ColumnKind::SealedText:
            sqlite3_bind_text(statement.get(), parameter, sealed[i].c_str(), -1, SQLITE_STATIC);
            break;
        case ColumnKind::Int32:
            sqlite3_bind_int(statement.get(), parameter, config.*column.number);
            break;
        case ColumnKind::Flag:
            sqlite3_bind_int(statement.get(), parameter, config.*column.flag ? 1 : 0);
            break;
        }
    }

    if (const int result = sqlite3_step(statement.get()); result != SQLITE_DONE) {
        writeDiagnostic(stderr, {"Failed to execute statement: ", sqlite3_errmsg(db), "\n"});
        return saveFailed(path, db, result);
    }
    return {true, {}};
}

// Reads row 1 as the file holds it into `row` (not present when there is none).
template <class Record>
SaveReport readRow(const Table<Record>& table, const std::string& path, sqlite3* db, const HeldColumns& held,
                   StoredRow& row)
{
    sqlite3_stmt* prepared = nullptr;
    const std::string select = selectStatement(table, held.held);
    const int prepareResult = sqlite3_prepare_v2(db, select.c_str(), -1, &prepared, nullptr);
    Statement statement(prepared);
    if (prepareResult != SQLITE_OK) {
        writeDiagnostic(stderr, {"Failed to prepare select statement: ", sqlite3_errmsg(db), "\n"});
        return saveFailed(path, db, prepareResult);
    }
    const int result = sqlite3_step(statement.get());
    if (result == SQLITE_ROW)
        row = storedRow(statement.get(), held);
    else if (result == SQLITE_DONE)
        row = StoredRow{};
    else {
        writeDiagnostic(stderr, {"Failed to execute statement: ", sqlite3_errmsg(db), "\n"});
        return saveFailed(path, db, result);
    }
    return {true, {}};
}

// A text longer than a load takes, refused before anything is sealed or
// opened; nullopt when every text fits.
template <class Record>
std::optional<SaveReport> refuseOverlongText(const Table<Record>& table, const std::string& path, const Record& config,
                                             SealedColumns sealedColumns)
{
    const Column<Record>* column = overlongText(table, config, sealedColumns);
    if (!column)
        return std::nullopt;
    writeDiagnostic(stderr, {"Text too long for ", table.name, ".", column->name, "\n"});
    return SaveReport{false, textTooLongProblem(path, table.name, column->name)};
}

// What every save does before it writes: refuse a text too long, seal the
// sealed columns into `sealed` (kept ones are bound empty, which only a new
// row takes) and open the database, making the table where it is missing.
template <class Record>
SaveReport prepareSave(const Table<Record>& table, const std::string& path, const Record& config,
                       SealedColumns sealedColumns, std::vector<std::string>& sealed, Database& db)
{
    if (auto refused = refuseOverlongText(table, path, config, sealedColumns))
        return *refused;
    sealed.assign(table.columns.size(), {});
    if (sealedColumns == SealedColumns::Replace)
        if (SaveReport report = sealColumns(table, config, sealed); !report.saved)
            return report;
    return openForSave(table, path, db);
}

// The columns the table holds and the file's stamp, read for a save.
struct SaveShape {
    HeldColumns held;
    SchemaStamp stamp;

    bool upgradeIsDue() const { return !held.complete() || stampIsDue(stamp); }
};

template <class Record>
SaveReport readSaveShape(const Table<Record>& table, const std::string& path, sqlite3* db, SaveShape& shape)
{
    int result = readHeldColumns(db, table, shape.held);
    if (result == SQLITE_OK && readSchemaStamp(db, shape.stamp, result))
        return {true, {}};
    writeDiagnostic(stderr, {"SQL error: ", sqlite3_errmsg(db), "\n"});
    return saveFailed(path, db, result);
}

// Inside the save's transaction, before the row is written: adds the columns
// an earlier version's table lacks and stamps the file, when due.
template <class Record>
SaveReport upgradeForWrite(const Table<Record>& table, const std::string& path, sqlite3* db, const SaveShape& shape)
{
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        if (shape.held.held[i])
            continue;
        if (const int result = execute(db, addColumnStatement(table, table.columns[i]).c_str()); result != SQLITE_OK)
            return saveFailed(path, db, result);
    }
    if (stampIsDue(shape.stamp))
        if (const int result = writeSchemaStamp(db); result != SQLITE_OK) {
            writeDiagnostic(stderr, {"SQL error: ", sqlite3_errmsg(db), "\n"});
            return saveFailed(path, db, result);
        }
    return {true, {}};
}

}  // namespace RecordIo

template <class Record>
SaveReport saveRecord(const Table<Record>& table, const std::string& path, const Record& config,
                      SealedColumns sealedColumns = SealedColumns::Replace)
{
    std::vector<std::string> sealed;
    Database db;
    if (SaveReport report = RecordIo::prepareSave(table, path, config, sealedColumns, sealed, db); !report.saved)
        return report;
    // A file of today's shape and stamp takes the one upsert, which writes all or nothing.
    RecordIo::SaveShape shape;
    if (SaveReport report = RecordIo::readSaveShape(table, path, db.get(), shape); !report.saved)
        return report;
    if (!shape.upgradeIsDue())
        return RecordIo::writeRow(table, path, db.get(), config, sealed, sealedColumns);

    // Closing the connection on any return before COMMIT rolls the transaction back.
    if (const int result = RecordIo::execute(db.get(), "BEGIN IMMEDIATE;"); result != SQLITE_OK)
        return RecordIo::saveFailed(path, db.get(), result);
    if (SaveReport report = RecordIo::readSaveShape(table, path, db.get(), shape); !report.saved)
        return report;
    if (SaveReport report = RecordIo::upgradeForWrite(table, path, db.get(), shape); !report.saved)
        return report;
    if (SaveReport report = RecordIo::writeRow(table, path, db.get(), config, sealed, sealedColumns); !report.saved)
        return report;
    if (const int result = RecordIo::execute(db.get(), "COMMIT;"); result != SQLITE_OK)
        return RecordIo::saveFailed(path, db.get(), result);
    return {true, {}};
}

// The save of a page: written only while row 1 is still `expected` (any row
// when there is no expectation), checked and written in one transaction, so
// that no other program's save can come between. The report tells the row
// the file holds afterwards.
template <class Record>
SaveReport saveRecordIfUnchanged(const Table<Record>& table, const std::string& path, const Record& config,
                                 const std::optional<StoredRow>& expected,
                                 SealedColumns sealedColumns = SealedColumns::Replace)
{
    std::vector<std::string> sealed;
    Database db;
    if (SaveReport report = RecordIo::prepareSave(table, path, config, sealedColumns, sealed, db); !report.saved)
        return report;
    // Closing the connection on any return before COMMIT rolls the transaction back.
    if (const int result = RecordIo::execute(db.get(), "BEGIN IMMEDIATE;"); result != SQLITE_OK)
        return RecordIo::saveFailed(path, db.get(), result);

    RecordIo::SaveShape shape;
    if (SaveReport report = RecordIo::readSaveShape(table, path, db.get(), shape); !report.saved)
        return report;
    StoredRow found;
    if (SaveReport report = RecordIo::readRow(table, path, db.get(), shape.held, found); !report.saved)
        return report;
    if (expected && found != *expected) {
        writeDiagnostic(stderr, {"Not saved: ", table.name, " was changed by another program since it was read.\n"});
        return {false,
                path
                    + " was changed by another program since these settings were read. Read them again, or save "
                      "again to replace them.",
                true, std::move(found)};
    }

    if (SaveReport report = RecordIo::upgradeForWrite(table, path, db.get(), shape); !report.saved)
        return report;
    if (SaveReport report = RecordIo::writeRow(table, path, db.get(), config, sealed, sealedColumns); !report.saved)
        return report;
    StoredRow written;
    const HeldColumns all = HeldColumns::all(table.columns.size());
    if (SaveReport report = RecordIo::readRow(table, path, db.get(), all, written); !report.saved)
        return report;
    if (const int result = RecordIo::execute(db.get(), "COMMIT;"); result != SQLITE_OK)
        return RecordIo::saveFailed(path, db.get(), result);
    return {true, {}, false, std::move(written)};
}

// Loaded: every field set. Absent and Failed: `config` as it was, but for a
// sealed column that did not open, where every other field is set and that
// column emptied (passphraseUnopened).
template <class Record>
LoadReport loadRecord(const Table<Record>& table, const std::string& path, Record& config, bool quiet)
{
    const auto report = [quiet](std::initializer_list<std::string_view> parts) {
        if (!quiet)
            writeDiagnostic(stderr, parts);
    };

    Database db;
    if (const int result = RecordIo::openDatabase(path, db); result != SQLITE_OK) {
        report({"Can't open database: ", sqlite3_errmsg(db.get()), "\n"});
        return RecordIo::loadFailed(path, db.get(), result);
    }

    // An earlier version's table lacks some columns; they keep the record's start values.
    HeldColumns held;
    if (const int result = readHeldColumns(db.get(), table, held); result != SQLITE_OK) {
        report({"Failed to prepare select statement: ", sqlite3_errmsg(db.get()), "\n"});
        return RecordIo::loadFailed(path, db.get(), result);
    }

    sqlite3_stmt* prepared = nullptr;
    const std::string select = selectStatement(table, held.held);
    const int prepareResult = sqlite3_prepare_v2(db.get(), select.c_str(), -1, &prepared, nullptr);
    Statement statement(prepared);
    if (prepareResult != SQLITE_OK) {
        report({"Failed to prepare select statement: ", sqlite3_errmsg(db.get()), "\n"});
        LoadReport failed = RecordIo::loadFailed(path, db.get(), prepareResult);
        if ((prepareResult & 0xFF) == SQLITE_ERROR && RecordIo::tableIsMissing(db.get(), table.name))
            return {LoadOutcome::Absent, {}, false, StoredRow{}};
        return failed;
    }

    // Only "done" means no row; a lock held past the wait or a damaged page is a failure.
    if (const int result = sqlite3_step(statement.get()); result != SQLITE_ROW) {
        report({table.noRowMessage});
        if (result == SQLITE_DONE)
            return {LoadOutcome::Absent, {}, false, StoredRow{}};
        return RecordIo::loadFailed(path, db.get(), result);
    }

    const auto unusable = [&](std::string_view column) -> LoadReport {
        report({"Unusable value in ", table.name, ".", column, "\n"});
        return {LoadOutcome::Failed, unusableValueProblem(path, table.name, column), false};
    };
    // Every value is checked before any is read or a passphrase opened.
    for (std::size_t i = 0; i < table.columns.size(); ++i)
        if (const int place = held.place(i);
            place >= 0 && !RecordIo::holdsUsableValue(statement.get(), place, table.columns[i].kind))
            return unusable(table.columns[i].name);

    // Kept as the file holds it, before any value is read, for a later save to compare.
    StoredRow stored = RecordIo::storedRow(statement.get(), held);

    // Filled aside, so that a failure leaves the caller's record as it was.
    Record loaded;
    LoadReport outcome{LoadOutcome::Loaded, {}, false};
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        const Column<Record>& column = table.columns[i];
        const int index = held.place(i);
        if (index < 0)
            continue;
        switch (column.kind) {
        case ColumnKind::Text:
            loaded.*column.text = RecordIo::columnText(statement.get(), index);
            break;
        case ColumnKind::SealedText: {
            OpenedPassphrase opened = openPassphrase(RecordIo::columnText(statement.get(), index));
            if (opened.plain.size() > maxTextBytes)
                return unusable(column.name);
            if (opened.status == OpenStatus::Failed) {
                const std::string why = RecordIo::oneLine(opened.problem);
                report({"Failed to open protected WiFi password: ", why, "\n"});
                outcome = {LoadOutcome::Failed, passphraseOpenProblem(why, RecordIo::oneLine(opened.remedy)), true};
                loaded.*column.text = std::string();
                break;
            }
            loaded.*column.text = std::move(opened.plain);
            break;
        }
        case ColumnKind::Int32:
            loaded.*column.number = sqlite3_column_int(statement.get(), index);
            break;
        case ColumnKind::Flag:
            loaded.*column.flag = sqlite3_column_int(statement.get(), index) != 0;
            break;
        }
    }
    config = std::move(loaded);
    outcome.stored = std::move(stored);
    return outcome;
}

// The public load: `config` changes only when the whole row was read.
template <class Record>
bool loadRecordOrKeep(const Table<Record>& table, const std::string& path, Record& config, bool quiet)
{
    Record loaded = config;
    if (loadRecord(table, path, loaded, quiet).outcome != LoadOutcome::Loaded)
        return false;
    config = std::move(loaded);
    return true;
}

}  // namespace Kelvaron
