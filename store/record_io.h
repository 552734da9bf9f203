// The one save and the one load that all five record kinds share, driven by
// their table descriptions (store/record_tables.h).
#pragma once

#include "store/diagnostics.h"
#include "store/passphrase_seal.h"
#include "store/record_tables.h"
#include "store/settings_store.h"
#include "store/sqlite_handles.h"

#include <cstdio>
#include <string>
#include <vector>

namespace Kelvaron {

namespace RecordIo {

inline std::string columnText(sqlite3_stmt* statement, int index)
{
    const unsigned char* text = sqlite3_column_text(statement, index);
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

// A reason from a key source, kept to the one line of its diagnostic.
inline std::string oneLine(std::string text)
{
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    return text;
}

// Sealed forms of the record's sealed columns, by column index; they must
// outlive the statement, which binds them without a copy.
template <class Record>
bool sealColumns(const Table<Record>& table, const Record& config, std::vector<std::string>& sealed)
{
    sealed.resize(table.columns.size());
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        const Column<Record>& column = table.columns[i];
        if (column.kind != ColumnKind::SealedText)
            continue;
        SealedPassphrase result = sealPassphrase(config.*column.text);
        if (!result.column) {
            writeDiagnostic(stderr, {"Failed to protect WiFi password: ", oneLine(result.problem), "\n"});
            return false;
        }
        sealed[i] = std::move(*result.column);
    }
    return true;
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

template <class Record>
bool saveRecord(const Table<Record>& table, const std::string& path, const Record& config)
{
    std::vector<std::string> sealed;
    if (!RecordIo::sealColumns(table, config, sealed))
        return false;

    const bool existed = fileExists(path);
    sqlite3* opened = nullptr;
    const int openResult = sqlite3_open(path.c_str(), &opened);
    Database db(opened);
    if (openResult != SQLITE_OK) {
        writeDiagnostic(stderr, {"Can't open database: ", sqlite3_errmsg(db.get()), "\n"});
        return false;
    }
    if (!existed)
        writeDiagnostic(stdout, {"Database file '", path, "' was just created.\n"});

    char* execError = nullptr;
    const int createResult = sqlite3_exec(db.get(), createStatement(table).c_str(), nullptr, nullptr, &execError);
    SqliteErrorText execErrorText(execError);
    if (createResult != SQLITE_OK) {
        writeDiagnostic(stderr, {"SQL error: ", execError ? execError : sqlite3_errmsg(db.get()), "\n"});
        return false;
    }

    // A replaced plain passphrase must not linger in the freed space of a page.
    if (RecordIo::hasSealedColumn(table))
        sqlite3_exec(db.get(), "PRAGMA secure_delete = ON;", nullptr, nullptr, nullptr);

    sqlite3_stmt* prepared = nullptr;
    const std::string upsert = upsertStatement(table);
    const int prepareResult = sqlite3_prepare_v2(db.get(), upsert.c_str(), -1, &prepared, nullptr);
    Statement statement(prepared);
    if (prepareResult != SQLITE_OK) {
        writeDiagnostic(stderr, {"Failed to prepare statement: ", sqlite3_errmsg(db.get()), "\n"});
        return false;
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

    if (sqlite3_step(statement.get()) != SQLITE_DONE) {
        writeDiagnostic(stderr, {"Failed to execute statement: ", sqlite3_errmsg(db.get()), "\n"});
        return false;
    }
    return true;
}

template <class Record>
bool loadRecord(const Table<Record>& table, const std::string& path, Record& config, bool quiet)
{
    const auto report = [quiet](std::initializer_list<std::string_view> parts) {
        if (!quiet)
            writeDiagnostic(stderr, parts);
    };

    sqlite3* opened = nullptr;
    const int openResult = sqlite3_open(path.c_str(), &opened);
    Database db(opened);
    if (openResult != SQLITE_OK) {
        report({"Can't open database: ", sqlite3_errmsg(db.get()), "\n"});
        return false;
    }

    sqlite3_stmt* prepared = nullptr;
    const std::string select = selectStatement(table);
    const int prepareResult = sqlite3_prepare_v2(db.get(), select.c_str(), -1, &prepared, nullptr);
    Statement statement(prepared);
    if (prepareResult != SQLITE_OK) {
        report({"Failed to prepare select statement: ", sqlite3_errmsg(db.get()), "\n"});
        return false;
    }

    if (sqlite3_step(statement.get()) != SQLITE_ROW) {
        report({table.noRowMessage});
        return false;
    }

    // Filled aside, so that a passphrase that does not open leaves the caller's record as it was.
    Record loaded;
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        const Column<Record>& column = table.columns[i];
        const int index = static_cast<int>(i);
        switch (column.kind) {
        case ColumnKind::Text:
            loaded.*column.text = RecordIo::columnText(statement.get(), index);
            break;
        case ColumnKind::SealedText: {
            OpenedPassphrase opened = openPassphrase(RecordIo::columnText(statement.get(), index));
            if (opened.status == OpenStatus::Failed) {
                report({"Failed to open protected WiFi password: ", RecordIo::oneLine(opened.problem), "\n"});
                return false;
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
    return true;
}

}  // namespace Kelvaron
