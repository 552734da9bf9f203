// SPDX-License-Identifier: MIT
// What a load or a save did, told apart for the window: a record that is
// absent (no table, no row: the caller shows or sends its defaults) is not a
// load that failed (the file could not be read, stayed locked, is damaged, or a
// sealed passphrase did not open), and a failed save says why.
#pragma once

#include <string>

namespace Kelvaron {

enum class LoadOutcome {
    Loaded,  // every field read from row 1
    Absent,  // no table or no row 1: the record keeps its defaults
    Failed,  // reason says why and what to do
};

struct LoadReport {
    LoadOutcome outcome = LoadOutcome::Absent;
    // Failed: why, and what to do, in one or two sentences a technician understands.
    std::string reason;
    // Wi-Fi only: the sealed passphrase did not open. Every other field was
    // loaded into the record and the passphrase left empty; outcome is Failed.
    bool passphraseUnopened = false;
};

struct SaveReport {
    bool saved = false;
    std::string reason;  // when not saved: why, and what to do
};

}  // namespace Kelvaron
