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
    // Without a key: what to do, where the source knows better than the
    // general advice (a damaged key file to move aside); empty otherwise.
    std::string remedy{};
    // Without a key: whether the key file may seal in the source's place. A
    // source that protects more than the key file (DPAPI) says no, so that a
    // passphrase is never quietly sealed with less.
    bool keyFileMayStandIn = true;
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

// The installed source, or nullptr; on a thread under a ThreadKeySource, that one's.
KeySource* installedKeySource();

// One answer of a source, taken on the thread that may ask it (the keychain
// answers on the application's thread only), for a store call on another
// thread: every key() gives that answer under the source's tag.
class KeyAnswer final : public KeySource {
public:
    KeyAnswer(std::string tag, KeyResult answer) : tag_(std::move(tag)), answer_(std::move(answer)) { }
    std::string_view tag() const override { return tag_; }
    KeyResult key(KeyUse) override { return answer_; }

private:
    std::string tag_;
    KeyResult answer_;
};

// While it lives, the installed source on this thread is `source` (nullptr:
// none), so that a store call there never asks the application's source.
class ThreadKeySource {
public:
    explicit ThreadKeySource(KeySource* source);
    ~ThreadKeySource();
    ThreadKeySource(const ThreadKeySource&) = delete;
    ThreadKeySource& operator=(const ThreadKeySource&) = delete;

private:
    bool hadOne_;
    KeySource* before_;
};

// The current user's key file source, made at first need.
KeySource& fileKeySource();

// The source that seals with `tag`, or nullptr when none is known.
KeySource* keySourceByTag(std::string_view tag);

}  // namespace Kelvaron
