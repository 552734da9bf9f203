// SPDX-License-Identifier: MIT
// What a load or a save did, told apart for the window: a record that is
// absent (no table, no row: the caller shows or sends its defaults) is not a
// load that failed (the file could not be read, stayed locked, is damaged, or a
// sealed passphrase did not open), and a failed save says why.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Kelvaron {

enum class LoadOutcome {
    Loaded,  // every field read from row 1
    Absent,  // no table or no row 1: the record keeps its defaults
    Failed,  // reason says why and what to do
};

// One stored value as the file holds it: its storage class and its bytes (an
// integer in decimal), compared as they are, never decoded or opened. No
// storage class (0): the table, one of an earlier version, lacks the column.
struct StoredValue {
    int storageClass = 0;
    std::string bytes;

    bool operator==(const StoredValue&) const = default;
};

// A record's row as the file held it when it was read, or that there was none
// (no table, no row 1). A save compares it with the row the file holds then,
// to tell whether another program has changed it in between.
struct StoredRow {
    bool present = false;
    std::vector<StoredValue> values;  // present: the record's columns, in order

    bool operator==(const StoredRow&) const = default;
};

// A row no file holds (the store never gives values to a row not present):
// what a reader that could not read the row expects, so that a save checked
// against it finds the row changed, writes nothing, and reports the row found.
inline StoredRow unreadRow() { return StoredRow{false, {StoredValue{}}}; }

struct LoadReport {
    LoadOutcome outcome = LoadOutcome::Absent;
    // Failed: why, and what to do, in one or two sentences a technician understands.
    std::string reason;
    // Wi-Fi only: the sealed passphrase did not open. Every other field was
    // loaded into the record and the passphrase left empty; outcome is Failed.
    bool passphraseUnopened = false;
    // The row as read, when the file could be read: set for Loaded and Absent,
    // and for a row read whose values did not all open. Initialised, as the
    // reports' brace lists leave it out.
    std::optional<StoredRow> stored{};
};

struct SaveReport {
    bool saved = false;
    std::string reason;  // when not saved: why, and what to do
    // Not saved because the stored row was no longer the one expected.
    bool changedElsewhere = false;
    // The row the file holds now, when known: after a save the row written,
    // after changedElsewhere the row found. Initialised, as above.
    std::optional<StoredRow> stored{};
};

}  // namespace Kelvaron
