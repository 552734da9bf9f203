// SPDX-License-Identifier: MIT
#include "store/key_file_steps.h"

#include "store/passphrase_seal.h"
#include "store/private_directory.h"

namespace Kelvaron {

// Settles a key in a fixed order: the copy in `kept`, then `read`, then `make`, so a call with a
// kept key reaches neither libsodium nor the file. A result with neither key nor problem means
// that no file exists, and only that lets a seal go on to make one. A failed call keeps nothing,
// so the next one tries again.
KeyResult readOrMakeKey(std::optional<SecretKey>& kept, KeyUse use, const KeyFile& file,
                        const std::function<KeyResult()>& read, const std::function<KeyResult()>& make)
{
    if (kept)
        return {kept, {}};
    if (file.path.empty())
        return {std::nullopt, file.noDirectory};
    if (!startSodium())
        return {std::nullopt, "the cryptography library could not start"};

    KeyResult result = read();
    if (!result.key && result.problem.empty()) {  // no key file yet
        if (use == KeyUse::Open)
            return {std::nullopt, "no " + std::string(file.kind) + " " + quotedPath(file.path)};
        result = make();
    }
    if (result.key)
        kept = result.key;
    return result;
}

KeyResult readKeyMadeElsewhere(const KeyFile& file, const std::function<KeyResult()>& read)
{
    KeyResult existing = read();
    // Left empty, the problem would pass for a plain absence.
    if (!existing.key && existing.problem.empty())
        existing.problem = std::string(file.kind) + " " + quotedPath(file.path) + " vanished while it was made";
    return existing;
}

std::filesystem::path keyFilePathIn(const std::filesystem::path& directory, std::string_view name)
{
    return directory.empty() ? std::filesystem::path() : directory / name;
}

}  // namespace Kelvaron
