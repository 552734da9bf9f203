// SPDX-License-Identifier: MIT
// Small whole files on Windows for the key sources: read at once, and made
// once, atomically, never replacing one that is there (a key file that
// values depend on must never be lost). Windows only.
#pragma once

#include "store/key_file_steps.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Kelvaron {

struct WholeFile {
    bool found = false;  // false with no problem: there is no such file
    std::vector<unsigned char> bytes;
    std::string problem;
};

// The file's bytes, when it is a plain file (no link, no folder) of at most
// `limit` bytes.
WholeFile readWholeFile(const std::filesystem::path& path, std::size_t limit);

enum class FileMade {
    Made,
    AlreadyThere,  // another process made it first: read that one
    Failed,
};

// Writes `bytes` to a temporary file beside `path`, then moves it to `path`
// unless a file is there already. `problem` says why on Failed.
FileMade makeFileOnce(const std::filesystem::path& path, const std::vector<unsigned char>& bytes, std::string& problem);

// What a key source's makeFileOnce comes to: `key` when this process made the
// file, the problem when it failed, else the key of the file another process
// made first.
KeyResult keyOfMake(FileMade made, const std::string& problem, const SecretKey& key, const KeyFile& file,
                    const std::function<KeyResult()>& read);

}  // namespace Kelvaron
