// SPDX-License-Identifier: MIT
// Where the key that seals the Wi-Fi passphrase comes from. The key file
// source is always there; the program installs another at start-up (the
// desktop keychain), which then makes the key for new seals whenever it answers.
// A sealed value names the source that made it, so each value opens with its
// own source's key whichever source is preferred now.
#pragma once

#include "store/secret_key.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Kelvaron {

enum class KeyUse {
    Open,  // only an existing key is any use
    Seal,  // the key is made at first need
};

// Either a key or the reason there is none. The reason never holds key bytes.
struct KeyResult {
    std::optional<SecretKey> key;
    std::string problem;
};

class KeySource {
public:
    virtual ~KeySource() = default;

    // Lower-case letters only; written into every value this source seals.
    virtual std::string_view tag() const = 0;

    // The source's key. A source reads its key once and keeps it for the process.
    virtual KeyResult key(KeyUse use) = 0;

    // Whether key() may keep its caller waiting (a keychain that is slow to
    // answer); the key file and DPAPI never do.
    virtual bool mayWait() const { return false; }

    // Calls `answered` once key(use) answers at once: inside this call for a
    // source that never waits; one that must ask first asks without blocking
    // and calls it when the answer is in.
    virtual void prepare(KeyUse /*use*/, const std::function<void()>& answered) { answered(); }
};

// Makes `source` the preferred source for new seals; nullptr goes back to the
// key file alone. A source tagged like the key file source is ignored.
void installKeySource(std::unique_ptr<KeySource> source);

// The installed source, or nullptr.
KeySource* installedKeySource();

// The current user's key file source, made at first need.
KeySource& fileKeySource();

// The source that seals with `tag`, or nullptr when none is known.
KeySource* keySourceByTag(std::string_view tag);

}  // namespace Kelvaron
