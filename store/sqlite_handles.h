// SPDX-License-Identifier: MIT
// Owners of what the SQLite C API hands out, so that every early return
// releases it. A statement must go before its connection.
#pragma once

#include <sqlite3.h>

#include <memory>

namespace Kelvaron {

struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// An error text that sqlite3_exec allocated.
struct SqliteTextFree {
    void operator()(char* text) const { sqlite3_free(text); }
};
using SqliteErrorText = std::unique_ptr<char, SqliteTextFree>;

}  // namespace Kelvaron
