// SPDX-License-Identifier: MIT
// The protected form of the Wi-Fi passphrase in the password column:
//
//     kelvaron-sealed:<tag>:<base64 of nonce and secretbox>
//
// <tag> names the key source that made the value (store/key_source.h); the box
// is libsodium's secretbox (XSalsa20-Poly1305) with a fresh random nonce per seal.
// A column not starting with the marker is a plain passphrase.
#pragma once

#include "store/secret_key.h"

#include <sodium.h>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kelvaron {

inline constexpr std::string_view sealMarker = "kelvaron-sealed:";

// Starts libsodium once per process; false when it cannot start.
bool startSodium();

enum class ColumnForm {
    Plain,      // not sealed: the column is the passphrase itself
    Malformed,  // carries the marker but is no valid sealed value
    Sealed,
};

struct DecodedColumn {
    ColumnForm form = ColumnForm::Plain;
    std::string tag;  // Sealed only
    std::array<unsigned char, crypto_secretbox_NONCEBYTES> nonce{};
    std::vector<unsigned char> box;  // MAC and cipher text
};

// Splits a password column into its parts without any key. Safe on any input.
DecodedColumn decodePasswordColumn(std::string_view column);

enum class OpenStatus {
    Opened,     // plain holds the passphrase
    NotSealed,  // the column is a plain passphrase; plain holds it
    Failed,     // problem says why; plain is empty
};

struct OpenedPassphrase {
    OpenStatus status = OpenStatus::Failed;
    std::string plain;
    std::string problem;
    std::string remedy{};  // Failed: the key source's advice, when it has one
};

// Seals with a given key and tag. Pure but for the random nonce.
std::string sealWithKey(std::string_view plain, std::string_view tag, const SecretKey& key);

// The longest password column that sealing a passphrase of plainLength bytes
// can give, whatever key source seals it.
std::size_t longestSealedColumn(std::size_t plainLength);

// Opens a column with a given key, whatever tag it carries. Safe on any input.
OpenedPassphrase openWithKey(std::string_view column, const SecretKey& key);

struct SealedPassphrase {
    std::optional<std::string> column;
    std::string problem;   // when column is empty
    std::string remedy{};  // when column is empty: the key source's advice, when it has one
};

// Seals with the preferred key source, or with the key file when that gives
// no key and lets the key file stand in for it.
SealedPassphrase sealPassphrase(std::string_view plain);

// Opens a column with the key of the source its tag names.
OpenedPassphrase openPassphrase(std::string_view column);

}  // namespace Kelvaron
