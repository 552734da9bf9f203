// SPDX-License-Identifier: MIT
#include "store/app_data_directory.h"

#include <shlobj.h>
#include <windows.h>

namespace Kelvaron {

// Asks the shell for the roaming folder and adds the program's own; on failure the path stays
// empty. The shell's string is freed either way.
std::filesystem::path appDataDirectory()
{
    PWSTR folder = nullptr;
    std::filesystem::path directory;
    if (::SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &folder) == S_OK)
        directory = std::filesystem::path(folder) / L"Kelvaron";
    ::CoTaskMemFree(folder);
    return directory;
}

}  // namespace Kelvaron
