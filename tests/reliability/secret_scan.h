// SPDX-License-Identifier: MIT
// Looking for a leaked passphrase and for key files that others could read.
#pragma once

#include "support/raw_database.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Kelvaron::Test {

// What a scan for `secret` below a directory read, and where it found it.
struct SecretScan {
    std::vector<std::string> holding;  // the files whose bytes hold the secret
    std::vector<std::string> read;     // every regular file read
    std::vector<std::string> unread;   // regular files that could not be read
    std::uintmax_t bytes = 0;          // their bytes in all
};

inline SecretScan scanFor(const std::filesystem::path& dir, const std::string& secret)
{
    SecretScan scan;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        const std::optional<std::string> contents = readFileBytes(it->path());
        if (!contents) {
            scan.unread.push_back(it->path().string());
            continue;
        }
        const std::string& bytes = *contents;
        scan.read.push_back(it->path().string());
        scan.bytes += bytes.size();
        if (bytes.find(secret) != std::string::npos)
            scan.holding.push_back(it->path().string());
    }
    return scan;
}

// Every file below `dir` whose bytes hold `secret`.
inline std::vector<std::string> filesHolding(const std::filesystem::path& dir, const std::string& secret)
{
    return scanFor(dir, secret).holding;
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
