// SPDX-License-Identifier: MIT
// The 256-bit key that seals the Wi-Fi passphrase. Each copy lives in
// libsodium's guarded memory: locked (never swapped out), between guard pages,
// and wiped when it goes away, so no stale key lingers in freed memory.
#pragma once

#include <sodium.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>

namespace Kelvaron {

class SecretKey {
public:
    static constexpr std::size_t size = crypto_secretbox_KEYBYTES;

    // All zero.
    SecretKey() : bytes_(allocate()) { }
    SecretKey(const SecretKey& other) : bytes_(allocate()) { std::copy_n(other.data(), size, data()); }
    SecretKey& operator=(const SecretKey& other)
    {
        std::copy_n(other.data(), size, data());
        return *this;
    }
    // No move: a moved-from key would hold no memory; a move copies.
    ~SecretKey() = default;

    // A fresh key from the system's random source.
    static SecretKey random()
    {
        SecretKey key;
        randombytes_buf(key.data(), size);
        return key;
    }

    unsigned char* data() { return bytes_.get(); }
    const unsigned char* data() const { return bytes_.get(); }

private:
    struct GuardedFree {
        void operator()(unsigned char* bytes) const { sodium_free(bytes); }  // wipes, then unlocks and frees
    };

    static unsigned char* allocate()
    {
        // Guarded allocation needs the library started; sodium_init() is
        // safe to call again and from any thread.
        if (sodium_init() < 0)
            throw std::bad_alloc();
        auto* bytes = static_cast<unsigned char*>(sodium_malloc(size));
        if (bytes == nullptr)
            throw std::bad_alloc();
        sodium_memzero(bytes, size);
        return bytes;
    }

    std::unique_ptr<unsigned char, GuardedFree> bytes_;
};

}  // namespace Kelvaron
