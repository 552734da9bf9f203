// SPDX-License-Identifier: MIT
// The key file on Windows: %APPDATA%\Kelvaron\passphrase.key, 32 raw bytes,
// kept to the user by the profile's access list (there are no mode bits).
// Only the fallback when DPAPI fails (dpapi_key_source.h), and the source of
// values a key file sealed here. Made atomically at the first seal and never
// replaced, as on Linux.
#include "store/app_data_directory.h"
#include "store/key_file_source.h"
#include "store/passphrase_seal.h"
#include "store/private_directory.h"
#include "store/windows_file.h"

#include <sodium.h>

#include <algorithm>

namespace Kelvaron {

KeyFileSource::KeyFileSource(std::filesystem::path directory) : directory_(std::move(directory)) { }

std::filesystem::path KeyFileSource::defaultDirectory() { return appDataDirectory(); }

std::filesystem::path KeyFileSource::keyFilePath() const
{
    return directory_.empty() ? std::filesystem::path() : directory_ / fileName;
}

KeyResult KeyFileSource::key(KeyUse use)
{
    if (key_)
        return {key_, {}};
    if (directory_.empty())
        return {std::nullopt, "no application data folder for the key file"};
    if (!startSodium())
        return {std::nullopt, "the cryptography library could not start"};

    KeyResult result = readKeyFile();
    if (!result.key && result.problem.empty()) {  // no key file yet
        if (use == KeyUse::Open)
            return {std::nullopt, "no key file " + quotedPath(keyFilePath())};
        result = createKeyFile();
    }
    if (result.key)
        key_ = result.key;
    return result;
}

KeyResult KeyFileSource::readKeyFile() const
{
    const std::filesystem::path path = keyFilePath();
    WholeFile file = readWholeFile(path, SecretKey::size);
    if (!file.problem.empty() || !file.found)
        return {std::nullopt, file.problem};
    if (file.bytes.size() != SecretKey::size) {
        sodium_memzero(file.bytes.data(), file.bytes.size());
        return {std::nullopt, "key file " + quotedPath(path) + " has the wrong size"};
    }
    SecretKey key;
    std::copy(file.bytes.begin(), file.bytes.end(), key.data());
    sodium_memzero(file.bytes.data(), file.bytes.size());
    return {key, {}};
}

KeyResult KeyFileSource::createKeyFile() const
{
    if (std::string problem = preparePrivateDirectory(directory_); !problem.empty())
        return {std::nullopt, problem};
    const SecretKey key = SecretKey::random();
    std::vector<unsigned char> bytes(key.data(), key.data() + SecretKey::size);
    std::string problem;
    const FileMade made = makeFileOnce(keyFilePath(), bytes, problem);
    sodium_memzero(bytes.data(), bytes.size());
    if (made == FileMade::Made)
        return {key, {}};
    if (made == FileMade::Failed)
        return {std::nullopt, problem};
    KeyResult existing = readKeyFile();
    if (!existing.key && existing.problem.empty())
        existing.problem = "key file " + quotedPath(keyFilePath()) + " vanished while it was made";
    return existing;
}

}  // namespace Kelvaron
