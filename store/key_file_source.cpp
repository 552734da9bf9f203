// SPDX-License-Identifier: MIT
#include "store/key_file_source.h"

#include "store/key_file_steps.h"
#include "store/private_directory.h"

namespace Kelvaron {

// Joins the platform's reading and making of the key file to the shared steps: key() hands both to
// readOrMakeKey() as callbacks, with key_ to hold the key and keyFile() for the path and the
// wording.
KeyFileSource::KeyFileSource(std::filesystem::path directory) : directory_(std::move(directory)) { }

std::filesystem::path KeyFileSource::keyFilePath() const { return keyFilePathIn(directory_, fileName); }

KeyFile KeyFileSource::keyFile() const
{
    return {keyFilePath(), "key file", std::string(missingDirectory) + " for the key file"};
}

KeyResult KeyFileSource::key(KeyUse use)
{
    return readOrMakeKey(
        key_, use, keyFile(), [this] { return readKeyFile(); }, [this] { return createKeyFile(); });
}

}  // namespace Kelvaron
