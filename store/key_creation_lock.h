// SPDX-License-Identifier: MIT
// Serialises the making of a first seal key between processes of the same
// user: an exclusive lock (flock) on passphrase.key.lock beside the key file.
// Whoever holds it reads the key store again before writing a new key, so two
// first seals racing never both write and lose one of the two keys.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace Kelvaron {

class KeyCreationLock {
public:
    static constexpr std::string_view fileName = "passphrase.key.lock";

    // Tries once, without waiting. The directory is made private (0700) when
    // missing, as for the key file. Not held when another process holds it or
    // the lock file cannot be made; problem() says which.
    static KeyCreationLock tryTake(const std::filesystem::path& directory);

    KeyCreationLock(KeyCreationLock&&) noexcept;
    KeyCreationLock& operator=(KeyCreationLock&&) noexcept;
    ~KeyCreationLock();  // lets the lock go

    bool held() const { return fd_ >= 0; }
    bool heldElsewhere() const { return heldElsewhere_; }
    const std::string& problem() const { return problem_; }

private:
    KeyCreationLock() = default;

    int fd_ = -1;
    bool heldElsewhere_ = false;
    std::string problem_;
};

}  // namespace Kelvaron
