// SPDX-License-Identifier: MIT
// The key directory on Windows: a folder in the user's profile, which its
// access list already keeps to the user (and administrators); there are no
// mode bits to set. Links are refused, as on Linux.
#include "store/private_directory.h"

#include <windows.h>

#include <array>

namespace Kelvaron {

const char* const missingDirectory = "no application data folder";

std::string quotedPath(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    std::string quoted(1, '\'');
    quoted.append(text.begin(), text.end());
    quoted += '\'';
    return quoted;
}

std::string systemProblem(const std::string& what, const std::filesystem::path& path)
{
    const DWORD error = ::GetLastError();
    std::array<wchar_t, 512> text{};
    DWORD length = ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                                    text.data(), static_cast<DWORD>(text.size()), nullptr);
    while (length > 0 && (text[length - 1] == L'\r' || text[length - 1] == L'\n' || text[length - 1] == L'.'))
        --length;
    const std::u8string message = std::filesystem::path(std::wstring(text.data(), length)).u8string();
    std::string problem = what + " " + quotedPath(path) + ": ";
    if (message.empty())
        problem += "error " + std::to_string(error);
    else
        problem.append(message.begin(), message.end());
    return problem;
}

std::string preparePrivateDirectory(const std::filesystem::path& directory)
{
    std::filesystem::path partial;
    for (const auto& part : directory) {
        partial /= part;
        if (!partial.has_relative_path())
            continue;  // the drive or share
        if (!::CreateDirectoryW(partial.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS)
            return systemProblem("cannot make key directory", partial);
    }
    const DWORD attributes = ::GetFileAttributesW(directory.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return systemProblem("cannot inspect key directory", directory);
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return "key directory " + quotedPath(directory) + " is not a directory";
    return {};
}

}  // namespace Kelvaron
