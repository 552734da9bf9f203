// SPDX-License-Identifier: MIT
#include "store/schema_version.h"

#include "store/sqlite_handles.h"

#include <string>

namespace Kelvaron {

namespace {

// One integer pragma's value; false when it cannot be read.
bool readPragma(sqlite3* db, const char* sql, sqlite3_int64& value, int& result)
{
    sqlite3_stmt* prepared = nullptr;
    result = sqlite3_prepare_v2(db, sql, -1, &prepared, nullptr);
    // Owns the handle before the result is looked at, so both early returns finalize it; a failed
    // prepare leaves null, which the owner skips.
    Statement statement(prepared);
    if (result != SQLITE_OK)
        return false;
    result = sqlite3_step(statement.get());
    if (result != SQLITE_ROW)
        return false;
    value = sqlite3_column_int64(statement.get(), 0);
    // A row arrives as SQLITE_ROW, so success is turned back into SQLITE_OK for the caller.
    result = SQLITE_OK;
    return true;
}

}  // namespace

bool readSchemaStamp(sqlite3* db, SchemaStamp& stamp, int& result)
{
    sqlite3_int64 applicationId = 0;
    sqlite3_int64 userVersion = 0;
    if (!readPragma(db, "PRAGMA application_id;", applicationId, result)
        || !readPragma(db, "PRAGMA user_version;", userVersion, result))
        return false;
    stamp = {static_cast<std::int32_t>(applicationId), static_cast<int>(userVersion)};
    return true;
}

bool stampIsDue(const SchemaStamp& stamp)
{
    // Id 0 with user version 3, say, is not due: something else set that number.
    if (stamp.applicationId == 0)
        return stamp.userVersion == 0;
    return stamp.applicationId == settingsApplicationId && stamp.userVersion < settingsSchemaVersion;
}

int writeSchemaStamp(sqlite3* db)
{
    const std::string sql = "PRAGMA application_id = " + std::to_string(settingsApplicationId)
                            + "; PRAGMA user_version = " + std::to_string(settingsSchemaVersion) + ";";
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

}  // namespace Kelvaron
