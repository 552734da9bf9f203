// SPDX-License-Identifier: MIT
// The technician's sentence for a failed store operation: what went wrong with
// the database file and what to do about it. One place for these texts, so the
// load and the save say the same about the same file.
#pragma once

#include <string>
#include <string_view>

namespace Kelvaron {

// From the library's result code (primary or extended) and its message.
std::string databaseProblem(const std::string& path, int resultCode, std::string_view libraryMessage);

// A stored value of a kind or size the record cannot hold (a text in a number
// column, a number beyond 32 bits, a text over the limit), in table.column.
std::string unusableValueProblem(const std::string& path, std::string_view table, std::string_view column);

// A save whose text for table.column is longer than the file may hold.
std::string textTooLongProblem(const std::string& path, std::string_view table, std::string_view column);

// A sealed Wi-Fi passphrase that did not open; `why` is the key source's
// reason, `remedy` its advice (empty: the general one).
std::string passphraseOpenProblem(std::string_view why, std::string_view remedy = {});

// The passphrase could not be sealed for a save.
std::string passphraseSealProblem(std::string_view why, std::string_view remedy = {});

}  // namespace Kelvaron
