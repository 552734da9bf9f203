// SPDX-License-Identifier: MIT
// The read-or-make sequence of a key kept in a file, the same for the key
// file (on both platforms) and for DPAPI's protected key file: the key read
// once is kept; with no file yet an open finds no key and a seal makes one;
// a make that finds the file another process made first reads that one.
// Reading and making the file are each source's own.
#pragma once

#include "store/key_source.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Kelvaron {

struct KeyFile {
    std::filesystem::path path;  // empty when there is no directory for it
    std::string_view kind;       // how problems name it: "key file", "protected key file"
    std::string noDirectory;     // the problem when there is no directory
};

// The key from `kept`, else read (no key and no problem: there is no file),
// else made for a seal; a key found is kept.
KeyResult readOrMakeKey(std::optional<SecretKey>& kept, KeyUse use, const KeyFile& file,
                        const std::function<KeyResult()>& read, const std::function<KeyResult()>& make);

// After a make found that another process made the file first: its key wins.
KeyResult readKeyMadeElsewhere(const KeyFile& file, const std::function<KeyResult()>& read);

// <directory>/<name>, or empty without a directory.
std::filesystem::path keyFilePathIn(const std::filesystem::path& directory, std::string_view name);

}  // namespace Kelvaron
