// SPDX-License-Identifier: MIT
// The seal key on Windows, kept by the user's data protection (DPAPI): 32
// random bytes, protected with CryptProtectData for the current user, in
// <directory>\passphrase.key.dpapi (by default %APPDATA%\Kelvaron). Only the
// same user (on the same machine, or with a roaming profile) can open the
// file; a copy of settings.db elsewhere cannot open its passphrase. Made at
// the first seal, atomically, never replaced; read once per process.
// Windows only.
#pragma once

#include "store/key_source.h"

#include <filesystem>
#include <memory>

namespace Kelvaron {

struct KeyFile;

class DpapiKeySource final : public KeySource {
public:
    static constexpr std::string_view sourceTag = "dpapi";
    static constexpr std::string_view fileName = "passphrase.key.dpapi";

    // An empty directory means the system names no application data folder;
    // every key request then fails.
    explicit DpapiKeySource(std::filesystem::path directory);

    static std::filesystem::path defaultDirectory();  // %APPDATA%\Kelvaron

    std::filesystem::path keyFilePath() const;

    std::string_view tag() const override { return sourceTag; }
    KeyResult key(KeyUse use) override;

private:
    KeyFile keyFile() const;
    KeyResult readKey() const;
    KeyResult unreadable(std::string problem) const;
    KeyResult createKey() const;

    std::filesystem::path directory_;
    std::optional<SecretKey> key_;
};

// A DpapiKeySource in the default directory.
std::unique_ptr<KeySource> makeDpapiKeySource();

}  // namespace Kelvaron
