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

// A sealed Wi-Fi passphrase that did not open; `why` is the key source's reason.
std::string passphraseOpenProblem(std::string_view why);

// The passphrase could not be sealed for a save.
std::string passphraseSealProblem(std::string_view why);

}  // namespace Kelvaron
