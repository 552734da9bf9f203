// The desktop keychain (Secret Service) as the source of the key that seals
// the Wi-Fi passphrase. The application installs it at start; the keychain is
// first asked when a passphrase is sealed or opened. When no keychain answers
// within a few seconds, the store falls back to its key file.
#pragma once

#include "store/key_source.h"

#include <chrono>

namespace Kelvaron {

class KeychainKeySource final : public KeySource {
public:
    static constexpr std::string_view sourceTag = "keychain";
    // The keychain entry that holds the key.
    static constexpr const char* serviceName = "Kelvaron Config";
    static constexpr const char* entryName = "passphrase-seal-key";
    static constexpr std::chrono::milliseconds defaultAnswerTime{3000};

    explicit KeychainKeySource(std::chrono::milliseconds answerTime = defaultAnswerTime);

    std::string_view tag() const override { return sourceTag; }

    // Must be called on the application's thread, with a QCoreApplication.
    // Waits for the keychain in a local event loop that takes no user input.
    KeyResult key(KeyUse use) override;

private:
    std::chrono::milliseconds answerTime_;
    std::optional<SecretKey> key_;
    std::string unavailable_;  // why the keychain is of no use for this process
};

// Installs a KeychainKeySource as the store's preferred key source. Cheap: no
// keychain traffic until the first seal or open.
void installKeychainKeySource();

}  // namespace Kelvaron
