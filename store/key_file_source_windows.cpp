// SPDX-License-Identifier: MIT
// The key file on Windows: %APPDATA%\Kelvaron\passphrase.key, 32 raw bytes,
// kept to the user by the profile's access list (there are no mode bits).
// Never the fallback when DPAPI fails (dpapi_key_source.h): only the source
// of values a key file sealed here before. Made atomically at the first seal and never
// replaced, as on Linux.
#include "store/app_data_directory.h"
#include "store/key_file_source.h"
#include "store/key_file_steps.h"
#include "store/private_directory.h"
#include "store/windows_file.h"

#include <sodium.h>

#include <algorithm>

namespace Kelvaron {

std::filesystem::path KeyFileSource::defaultDirectory() { return appDataDirectory(); }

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
    return keyOfMake(made, problem, key, keyFile(), [this] { return readKeyFile(); });
}

}  // namespace Kelvaron
