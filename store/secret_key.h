// SPDX-License-Identifier: MIT
// The 256-bit key that seals the Wi-Fi passphrase. Its bytes are wiped
// whenever a copy goes away, so no stale key lingers in freed memory.
#pragma once

#include <sodium.h>

#include <array>
#include <cstddef>

namespace Kelvaron {

class SecretKey {
public:
    static constexpr std::size_t size = crypto_secretbox_KEYBYTES;

    SecretKey() = default;
    SecretKey(const SecretKey&) = default;
    SecretKey& operator=(const SecretKey&) = default;
    ~SecretKey() { sodium_memzero(bytes_.data(), bytes_.size()); }

    // A fresh key from the system's random source. Needs libsodium started
    // (startSodium() in store/passphrase_seal.h).
    static SecretKey random()
    {
        SecretKey key;
        randombytes_buf(key.bytes_.data(), key.bytes_.size());
        return key;
    }

    unsigned char* data() { return bytes_.data(); }
    const unsigned char* data() const { return bytes_.data(); }

private:
    std::array<unsigned char, size> bytes_{};
};

}  // namespace Kelvaron
