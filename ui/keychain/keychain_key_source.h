// SPDX-License-Identifier: MIT
// The desktop keychain (Secret Service) as the source of the key that seals
// the Wi-Fi passphrase. The application installs it at start; the keychain is
// first asked when a passphrase is sealed or opened.
//
// Each ask is bounded (answerTime to read, as much again to make a first key).
// A keychain that did not answer or failed is not asked again before
// retryAfter has passed; meanwhile seals use the key file, and values it
// sealed cannot be opened. Making the first key is safe against other
// processes of the same user: see KeychainAsk.
//
// The window should not wait on the keychain: before a save or an open it
// waits for whenSealKeyReady() (core/seal_key_ready.h), which has the
// source ask without blocking and calls back once key() can answer at once
// (from the key it holds, the back-off, or a fresh "no key"). key() without
// that still works for a program without a window: it waits in a local event
// loop that takes no user input. The window's source never runs one
// (KeychainWait::Never): a nested loop on the window's thread would run the
// window's own events inside a store call.
#pragma once

#include "store/key_source.h"

#include <QPointer>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace Kelvaron {

class KeychainAsk;
struct KeychainAnswer;

// What key() does on the application's thread when it cannot answer at once.
enum class KeychainWait {
    InLocalLoop,  // asks and waits for the answer in a local event loop
    Never,        // asks, for the next call, and answers now without a key
};

class KeychainKeySource final : public KeySource {
public:
    static constexpr std::string_view sourceTag = "keychain";
    // The keychain entry that holds the key.
    static constexpr const char* serviceName = "Kelvaron Config";
    static constexpr const char* entryName = "passphrase-seal-key";
    static constexpr std::chrono::milliseconds defaultAnswerTime{3000};
    static constexpr std::chrono::milliseconds defaultRetryAfter{60000};
    // How long a keychain's "no key" answers an open without asking again.
    static constexpr std::chrono::milliseconds noEntryKeptFor{5000};

    // lockDirectory: where the key creation lock lives, beside the key file.
    explicit KeychainKeySource(std::chrono::milliseconds answerTime = defaultAnswerTime,
                               std::chrono::milliseconds retryAfter = defaultRetryAfter,
                               std::filesystem::path lockDirectory = defaultLockDirectory(),
                               KeychainWait wait = KeychainWait::InLocalLoop);
    ~KeychainKeySource() override;

    static std::filesystem::path defaultLockDirectory();

    std::string_view tag() const override { return sourceTag; }

    // Must be called on the application's thread, with a QCoreApplication.
    // Answers at once after a prepare; otherwise asks (at most once) and
    // waits, or with KeychainWait::Never answers without a key.
    KeyResult key(KeyUse use) override;

    // It may: an ask can take up to answerTime.
    bool mayWait() const override { return true; }

    // Starts asking for `use` without blocking; `answered` runs once key(use)
    // answers at once: inside this call when it already does (or off the
    // application's thread, where it never asks), otherwise when the ask
    // answers. Asks already under way are joined.
    void prepare(KeyUse use, const std::function<void()>& answered) override;

    // How many times the keychain was asked; a back-off shows as no new asks.
    int asksMade() const { return asksMade_; }

private:
    using Clock = std::chrono::steady_clock;

    std::optional<KeyResult> answerNow(KeyUse use) const;
    void ask(KeyUse use, std::function<void()> whenAnswered);
    void answered(const KeychainAnswer& answer);

    std::chrono::milliseconds answerTime_;
    std::chrono::milliseconds retryAfter_;
    std::filesystem::path lockDirectory_;
    KeychainWait wait_;

    std::optional<SecretKey> key_;
    std::string broken_;           // the entry is not a key: for the life of the process
    std::string awayReason_;       // why the last ask failed
    Clock::time_point retryAt_{};  // no ask before then
    Clock::time_point noEntryUntil_{};

    // The ask under way, if any. The application owns it, so an ask still
    // waiting when the program ends goes with the application, not after it.
    QPointer<KeychainAsk> ask_;
    std::vector<std::function<void()>> waiting_;
    int asksMade_ = 0;
};

// Installs a KeychainKeySource as the store's preferred key source. Cheap: no
// keychain traffic until the first seal or open.
void installKeychainKeySource(KeychainWait wait = KeychainWait::InLocalLoop);

}  // namespace Kelvaron
