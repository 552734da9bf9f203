// SPDX-License-Identifier: MIT
// Which of a record's columns a table in the file holds. Today's tables hold
// them all. A table whose columns are all columns this version knows, of the
// same kinds, behind the key `id`, but fewer, is one an earlier version made:
// it loads, the fields it lacks taking the record's start values, and a save
// adds the missing columns before it writes. Every other table (a column of
// another kind or name, no `id`) is used as it stands and never altered, so
// that its statements fail as they always did.
#pragma once

#include "store/record_tables.h"
#include "store/sqlite_handles.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Kelvaron {

struct HeldColumns {
    std::vector<bool> held;  // by record column, in order

    static HeldColumns all(std::size_t columns) { return {std::vector<bool>(columns, true)}; }

    bool complete() const
    {
        for (const bool one : held)
            if (!one)
                return false;
        return true;
    }

    // The column's place in a select of the held columns; -1 when not held.
    int place(std::size_t column) const
    {
        if (!held[column])
            return -1;
        int place = 0;
        for (std::size_t i = 0; i < column; ++i)
            place += held[i] ? 1 : 0;
        return place;
    }
};

namespace TableShape {

inline bool sameName(std::string_view a, const unsigned char* b)
{
    return b && sqlite3_stricmp(std::string(a).c_str(), reinterpret_cast<const char*>(b)) == 0;
}

inline std::string_view declaredType(ColumnKind kind)
{
    return kind == ColumnKind::Text || kind == ColumnKind::SealedText ? "TEXT" : "INTEGER";
}

}  // namespace TableShape

// Reads the table's columns into `held`: fewer than all only for a table of
// an earlier version's shape; all for every other, a missing table included.
// Returns the library's result; `held` is all the record's columns on failure.
template <class Record>
int readHeldColumns(sqlite3* db, const Table<Record>& table, HeldColumns& held)
{
    held = HeldColumns::all(table.columns.size());
    sqlite3_stmt* prepared = nullptr;
    const char* sql = "SELECT name, type, pk FROM pragma_table_info(?1);";
    if (const int result = sqlite3_prepare_v2(db, sql, -1, &prepared, nullptr); result != SQLITE_OK) {
        sqlite3_finalize(prepared);
        return result;
    }
    Statement statement(prepared);
    sqlite3_bind_text(statement.get(), 1, table.name.data(), static_cast<int>(table.name.size()), SQLITE_STATIC);

    HeldColumns found{std::vector<bool>(table.columns.size(), false)};
    bool keyFound = false;
    bool earlierShape = true;
    int result = SQLITE_ROW;
    while ((result = sqlite3_step(statement.get())) == SQLITE_ROW) {
        const unsigned char* name = sqlite3_column_text(statement.get(), 0);
        const unsigned char* type = sqlite3_column_text(statement.get(), 1);
        if (TableShape::sameName("id", name)) {
            keyFound = TableShape::sameName("INTEGER", type) && sqlite3_column_int(statement.get(), 2) == 1;
            continue;
        }
        bool known = false;
        for (std::size_t i = 0; i < table.columns.size(); ++i) {
            if (!TableShape::sameName(table.columns[i].name, name))
                continue;
            known = TableShape::sameName(TableShape::declaredType(table.columns[i].kind), type);
            found.held[i] = true;
        }
        earlierShape = earlierShape && known;
    }
    if (result != SQLITE_DONE)
        return result;
    if (keyFound && earlierShape)
        held = std::move(found);
    return SQLITE_OK;
}

// The statement that adds a column this version knows to a table of an
// earlier version, every row taking the record's start value.
template <class Record>
std::string addColumnStatement(const Table<Record>& table, const Column<Record>& column)
{
    const Record start{};
    std::string value;
    switch (column.kind) {
    case ColumnKind::Text:
    case ColumnKind::SealedText:
        value = "'";
        for (const char c : start.*column.text)
            value += c == '\'' ? std::string("''") : std::string(1, c);
        value += "'";
        break;
    case ColumnKind::Int32:
        value = std::to_string(start.*column.number);
        break;
    case ColumnKind::Flag:
        value = start.*column.flag ? "1" : "0";
        break;
    }
    return "ALTER TABLE " + std::string(table.name) + " ADD COLUMN " + std::string(column.name) + " "
           + std::string(TableShape::declaredType(column.kind)) + " NOT NULL DEFAULT " + value + ";";
}

}  // namespace Kelvaron
