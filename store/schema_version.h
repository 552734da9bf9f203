// SPDX-License-Identifier: MIT
// Which program and which version of its tables wrote settings.db, kept in the
// file's header: the application id says the file is ours, the user version
// which schema wrote it. A save stamps both, in its own transaction; a load
// never writes them. Later versions only add columns and tables, so that every
// version loads the files of the earlier ones (tests/store/fixtures).
#pragma once

#include <cstdint>

struct sqlite3;

namespace Kelvaron {

// The schema of today's five tables. Raise it with every change of a table's
// columns, and add a fixture of the new schema's file.
inline constexpr int settingsSchemaVersion = 1;

// "KLVR": the file is one of our settings files.
inline constexpr std::int32_t settingsApplicationId = 0x4B4C5652;

// What the header says of the file.
struct SchemaStamp {
    std::int32_t applicationId = 0;
    int userVersion = 0;
};

// Reads the header; false (with the library's result in `result`) when it cannot be read.
bool readSchemaStamp(sqlite3* db, SchemaStamp& stamp, int& result);

// Whether a save is to stamp the file: one without any stamp (new, or written
// before versions were recorded), or one of ours from an earlier version. A
// file another program stamped keeps its header, and a newer version's file
// keeps its higher version.
bool stampIsDue(const SchemaStamp& stamp);

// Writes our application id and schema version; the library's result.
int writeSchemaStamp(sqlite3* db);

}  // namespace Kelvaron
