// SPDX-License-Identifier: MIT
#include "store/settings_file.h"

#include "store/native_path.h"
#include "store/record_tables.h"
#include "store/sqlite_handles.h"

#include <filesystem>
#include <system_error>

namespace Kelvaron {

SettingsFileKind settingsFileKind(const std::string& path)
{
    // With an error code passed in, status() reports a failure here instead of throwing.
    std::error_code error;
    // status() follows links and opens nothing.
    const std::filesystem::file_status status = std::filesystem::status(nativePath(path), error);
    // Tested before `error` is considered, because a missing file may set that too.
    if (status.type() == std::filesystem::file_type::not_found)
        return SettingsFileKind::Missing;
    // An error here means the type could not be found out, which is no proof of a device or
    // folder.
    if (status.type() != std::filesystem::file_type::regular)
        return error ? SettingsFileKind::Settings : SettingsFileKind::NotRegular;
    // Read-only without the create flag, so asking never makes a file. SQLite can hand back a
    // connection even when opening fails, so it is owned before the result is checked.
    sqlite3* opened = nullptr;
    const int result = sqlite3_open_v2(path.c_str(), &opened, SQLITE_OPEN_READONLY, nullptr);
    const Database db(opened);
    if (result != SQLITE_OK)
        return SettingsFileKind::Settings;  // the load says why
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v2(db.get(),
                           "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN (?, ?, ?, ?, ?);", -1,
                           &prepared, nullptr)
        != SQLITE_OK)
        return SettingsFileKind::Settings;  // not a database, or locked: the load says why
    // Declared after `db`, so it is finalized before the connection closes.
    const Statement statement(prepared);
    int index = 1;
    // Parameters count from 1, and the five names must match the five placeholders. SQLITE_STATIC
    // fits because the names are literals that outlive the statement.
    for (const std::string_view name : {Tables::ethernetInTable.name, Tables::ethernetOutTable.name,
                                        Tables::wifiTable.name, Tables::loraTable.name, Tables::serialTable.name})
        sqlite3_bind_text(statement.get(), index++, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
    if (sqlite3_step(statement.get()) != SQLITE_ROW)
        return SettingsFileKind::Settings;
    return sqlite3_column_int(statement.get(), 0) > 0 ? SettingsFileKind::Settings : SettingsFileKind::NoTable;
}

}  // namespace Kelvaron
