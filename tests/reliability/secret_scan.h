// SPDX-License-Identifier: MIT
// Looking for a leaked passphrase and for key files that others could read.
#pragma once

#include "support/raw_database.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace Kelvaron::Test {

// Every file below `dir` whose bytes hold `secret`.
inline std::vector<std::string> filesHolding(const std::filesystem::path& dir, const std::string& secret)
{
    std::vector<std::string> found;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec)
            && readFileBytes(it->path().string()).value_or("").find(secret) != std::string::npos)
            found.push_back(it->path().string());
    return found;
}

inline std::string octal(mode_t mode)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// Every passphrase key file below `dir` that is not mode 0600 in a directory of
// mode 0700, with its modes.
inline std::vector<std::string> keyFilesNotPrivate(const std::filesystem::path& dir)
{
    std::vector<std::string> found;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path().filename() != "passphrase.key")
            continue;
        struct stat file {
        }, parent{};
        ::lstat(it->path().c_str(), &file);
        ::stat(it->path().parent_path().c_str(), &parent);
        if ((file.st_mode & 07777) != 0600 || (parent.st_mode & 07777) != 0700 || !S_ISREG(file.st_mode))
            found.push_back(it->path().string() + " mode " + octal(file.st_mode) + " in a directory of mode "
                            + octal(parent.st_mode));
    }
    return found;
}

}  // namespace Kelvaron::Test
