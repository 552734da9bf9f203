// SPDX-License-Identifier: MIT
// Where the program keeps the user's own files on Windows. Windows only.
#pragma once

#include <filesystem>

namespace Kelvaron {

// %APPDATA%\Kelvaron (the user's roaming application data folder); empty
// when the system does not name that folder.
std::filesystem::path appDataDirectory();

}  // namespace Kelvaron
