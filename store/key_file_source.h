// SPDX-License-Identifier: MIT
// The sealing key kept in a file that only the user can read:
// <directory>/passphrase.key, 32 raw bytes, mode 0600, in a directory of mode 0700.
// The file is made atomically at the first seal and never replaced: a key file
// of the wrong size or open to other users is reported, since replacing it
// would lose every passphrase sealed with it.
#pragma once

#include "store/key_source.h"

#include <filesystem>

namespace Kelvaron {

struct KeyFile;

// The steps that are the same on both platforms are in key_file_source.cpp;
// reading and making the file are the platform's (key_file_source_linux.cpp,
// key_file_source_windows.cpp).
class KeyFileSource final : public KeySource {
public:
    static constexpr std::string_view sourceTag = "file";
    static constexpr std::string_view fileName = "passphrase.key";

    // An empty directory means the user has no home; every key request then fails.
    explicit KeyFileSource(std::filesystem::path directory);

    // $XDG_DATA_HOME/kelvaron, by default ~/.local/share/kelvaron; empty when
    // the user's home cannot be found.
    static std::filesystem::path defaultDirectory();

    std::filesystem::path keyFilePath() const;

    std::string_view tag() const override { return sourceTag; }
    KeyResult key(KeyUse use) override;

private:
    KeyFile keyFile() const;
    KeyResult readKeyFile() const;
    KeyResult createKeyFile() const;

    std::filesystem::path directory_;
    std::optional<SecretKey> key_;
};

}  // namespace Kelvaron
