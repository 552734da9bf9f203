// SPDX-License-Identifier: MIT
#include "store/dpapi_key_source.h"

#include "store/app_data_directory.h"
#include "store/key_file_steps.h"
#include "store/private_directory.h"
#include "store/windows_file.h"

#include <sodium.h>

#include <windows.h>

#include <dpapi.h>

#include <algorithm>
#include <string_view>

namespace Kelvaron {

namespace {

// Bound into every blob: a blob another program protected for the user does
// not open as our key.
constexpr std::string_view purpose = "Kelvaron passphrase seal";

// A protected blob is a few hundred bytes; anything far larger is no key.
constexpr std::size_t largestBlob = 4096;

// DATA_BLOB has no const pointer, hence the cast; it is used here for input that the calls only
// read. The blob borrows the memory, so `data` must outlive it.
DATA_BLOB blobOf(const void* data, std::size_t size)
{
    return {static_cast<DWORD>(size), static_cast<BYTE*>(const_cast<void*>(data))};
}

// What CryptProtectData and CryptUnprotectData hand back, freed with LocalFree.
class LocalBlob {
public:
    LocalBlob() = default;
    // Not copyable: two copies would both free the same memory.
    LocalBlob(const LocalBlob&) = delete;
    LocalBlob& operator=(const LocalBlob&) = delete;
    ~LocalBlob()
    {
        // The pointer stays null when the call handed nothing back. Otherwise the bytes are wiped
        // before they are freed, because an opened blob holds the key in the clear.
        if (blob.pbData) {
            ::SecureZeroMemory(blob.pbData, blob.cbData);
            ::LocalFree(blob.pbData);
        }
    }
    DATA_BLOB blob{0, nullptr};
};

}  // namespace

DpapiKeySource::DpapiKeySource(std::filesystem::path directory) : directory_(std::move(directory)) { }

std::filesystem::path DpapiKeySource::defaultDirectory() { return appDataDirectory(); }

std::filesystem::path DpapiKeySource::keyFilePath() const { return keyFilePathIn(directory_, fileName); }

KeyFile DpapiKeySource::keyFile() const
{
    return {keyFilePath(), "protected key file", std::string(missingDirectory) + " for the key"};
}

// The passphrase is sealed with DPAPI only: without its key nothing is
// sealed, never with the plain key file instead.
KeyResult DpapiKeySource::key(KeyUse use)
{
    KeyResult result = readOrMakeKey(
        key_, use, keyFile(), [this] { return readKey(); }, [this] { return createKey(); });
    if (!result.key)
        result.keyFileMayStandIn = false;
    return result;
}

// A key file that is there but gives no key, with what to do about it: it
// is never replaced by the program, as values may depend on the key it held.
KeyResult DpapiKeySource::unreadable(std::string problem) const
{
    return {std::nullopt, std::move(problem),
            "Move the damaged key file " + quotedPath(keyFilePath())
                + " aside: a new key is made at the next SAVE, and the Wi-Fi passcode must be entered again."};
}

// No key and no problem: the file does not exist.
KeyResult DpapiKeySource::readKey() const
{
    const std::filesystem::path path = keyFilePath();
    const WholeFile file = readWholeFile(path, largestBlob);
    if (!file.found)
        return {std::nullopt, file.problem};
    if (!file.problem.empty())
        return unreadable(file.problem);
    DATA_BLOB sealed = blobOf(file.bytes.data(), file.bytes.size());
    DATA_BLOB entropy = blobOf(purpose.data(), purpose.size());
    LocalBlob opened;
    if (!::CryptUnprotectData(&sealed, nullptr, &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &opened.blob))
        return unreadable(systemProblem("cannot open the protected key", path)
                          + " (was it made by another user or on another computer?)");
    if (opened.blob.cbData != SecretKey::size)
        return unreadable("protected key file " + quotedPath(path) + " holds no seal key");
    SecretKey key;
    std::copy(opened.blob.pbData, opened.blob.pbData + SecretKey::size, key.data());
    return {key, {}};
}

KeyResult DpapiKeySource::createKey() const
{
    // The directory comes first, so that no key is generated when there is nowhere to keep it.
    if (std::string problem = preparePrivateDirectory(directory_); !problem.empty())
        return {std::nullopt, problem};
    const SecretKey key = SecretKey::random();
    DATA_BLOB plain = blobOf(key.data(), SecretKey::size);
    DATA_BLOB entropy = blobOf(purpose.data(), purpose.size());
    LocalBlob sealed;
    if (!::CryptProtectData(&plain, L"Kelvaron Config passphrase seal key", &entropy, nullptr, nullptr,
                            CRYPTPROTECT_UI_FORBIDDEN, &sealed.blob))
        return {std::nullopt, systemProblem("cannot protect a new key for", keyFilePath())};
    const std::vector<unsigned char> bytes(sealed.blob.pbData, sealed.blob.pbData + sealed.blob.cbData);
    std::string problem;
    // The file is made from the protected bytes; the plain key stays in memory. Another start may
    // have made the file first, so the next step gets readKey() as well as the new key.
    const FileMade made = makeFileOnce(keyFilePath(), bytes, problem);
    return keyOfMake(made, problem, key, keyFile(), [this] { return readKey(); });
}

std::unique_ptr<KeySource> makeDpapiKeySource()
{
    return std::make_unique<DpapiKeySource>(DpapiKeySource::defaultDirectory());
}

}  // namespace Kelvaron
