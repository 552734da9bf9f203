// SPDX-License-Identifier: MIT
#include "store/passphrase_seal.h"

#include "store/key_source.h"

#include <algorithm>

namespace Kelvaron {

namespace {

// Turns a passphrase into a text column that names its key source and carries its nonce, and back
// again. Sealing gets a key from a source and packs nonce and box into base64 behind marker and
// tag. Opening splits the column first, so a plain or damaged value is answered before a key
// source is asked; the tag then picks the source whose key is tried.
constexpr std::size_t maxTagLength = 32;
constexpr int base64Variant = sodium_base64_VARIANT_ORIGINAL;

// A key source's tag must pass this, or the columns sealed under it decode as Malformed.
bool isTag(std::string_view tag)
{
    return !tag.empty() && tag.size() <= maxTagLength
           && std::all_of(tag.begin(), tag.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// Wipes a buffer that held a plain passphrase once it is no longer needed.
struct WipeOnExit {
    std::vector<unsigned char>& buffer;
    ~WipeOnExit() { sodium_memzero(buffer.data(), buffer.size()); }
};

OpenedPassphrase failure(std::string problem, std::string remedy = {})
{
    return {OpenStatus::Failed, {}, std::move(problem), std::move(remedy)};
}

// Everything but a sealed value is answered without the key.
std::optional<OpenedPassphrase> answerWithoutKey(std::string_view column, const DecodedColumn& decoded)
{
    switch (decoded.form) {
    case ColumnForm::Plain:
        return OpenedPassphrase{OpenStatus::NotSealed, std::string(column), {}};
    case ColumnForm::Malformed:
        return failure("the stored value is damaged");
    case ColumnForm::Sealed:
        break;
    }
    return std::nullopt;
}

OpenedPassphrase openDecoded(std::string_view column, const DecodedColumn& decoded, const SecretKey& key)
{
    // The only form check for openWithKey; from openPassphrase the form is already Sealed.
    if (auto answer = answerWithoutKey(column, decoded))
        return *answer;
    if (!startSodium())
        return failure("the cryptography library could not start");
    // Cannot wrap below zero: a box shorter than the MAC was decoded as Malformed.
    std::vector<unsigned char> plain(decoded.box.size() - crypto_secretbox_MACBYTES);
    // Declared after plain, so it is destroyed first and wipes the bytes while the vector still
    // holds them, on the failure return too.
    WipeOnExit wipe{plain};
    if (crypto_secretbox_open_easy(plain.data(), decoded.box.data(), decoded.box.size(), decoded.nonce.data(),
                                   key.data())
        != 0)
        return failure("the stored value does not open with the " + decoded.tag + " key");
    return {OpenStatus::Opened, std::string(plain.begin(), plain.end()), {}};
}

}  // namespace

bool startSodium()
{
    // sodium_init gives 1 when already started, which counts as success. The result is kept, so a
    // failed start is not tried again.
    static const bool started = sodium_init() >= 0;
    return started;
}

DecodedColumn decodePasswordColumn(std::string_view column)
{
    DecodedColumn decoded;
    if (!column.starts_with(sealMarker))
        return decoded;
    // The marker is there, so each early return below reports Malformed, not a plain passphrase.
    decoded.form = ColumnForm::Malformed;

    const std::string_view rest = column.substr(sealMarker.size());
    const std::size_t colon = rest.find(':');
    if (colon == std::string_view::npos || !isTag(rest.substr(0, colon)))
        return decoded;
    const std::string_view text = rest.substr(colon + 1);

    // Four characters give three bytes, and 3 more cover a remainder: 56 characters get 45 bytes
    // of room for at most 42.
    std::vector<unsigned char> bytes(text.size() / 4 * 3 + 3);
    std::size_t length = 0;
    // With no ignore list and no end pointer, a stray or trailing character fails the decoding.
    // Nonce and MAC take 24 + 16 bytes, so exactly 40 is a sealed empty passphrase.
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length, nullptr,
                          base64Variant)
            != 0
        || length < decoded.nonce.size() + crypto_secretbox_MACBYTES)
        return decoded;

    decoded.form = ColumnForm::Sealed;
    decoded.tag = rest.substr(0, colon);
    std::copy_n(bytes.begin(), decoded.nonce.size(), decoded.nonce.begin());
    // Ends at length, not at the end of bytes, which has spare room.
    decoded.box.assign(bytes.begin() + static_cast<std::ptrdiff_t>(decoded.nonce.size()),
                       bytes.begin() + static_cast<std::ptrdiff_t>(length));
    return decoded;
}

std::string sealWithKey(std::string_view plain, std::string_view tag, const SecretKey& key)
{
    startSodium();
    constexpr std::size_t nonceSize = crypto_secretbox_NONCEBYTES;
    // Nonce, then MAC, then cipher text: the order decodePasswordColumn splits by.
    std::vector<unsigned char> bytes(nonceSize + crypto_secretbox_MACBYTES + plain.size());
    randombytes_buf(bytes.data(), nonceSize);
    crypto_secretbox_easy(bytes.data() + nonceSize, reinterpret_cast<const unsigned char*>(plain.data()), plain.size(),
                          bytes.data(), key.data());

    std::string text(sodium_base64_encoded_len(bytes.size(), base64Variant), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(), base64Variant);
    text.resize(text.size() - 1);  // the encoder's terminating zero
    return std::string(sealMarker) + std::string(tag) + ":" + text;
}

std::size_t longestSealedColumn(std::size_t plainLength)
{
    // For 8 bytes: 24 + 16 + 8 = 48, encoded as 64 characters and a zero, so 16 + 32 + 1 + 65 - 1
    // = 113.
    const std::size_t bytes = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plainLength;
    // The encoded length counts the encoder's terminating zero, which the column does not hold.
    return sealMarker.size() + maxTagLength + 1 + sodium_base64_encoded_len(bytes, base64Variant) - 1;
}

OpenedPassphrase openWithKey(std::string_view column, const SecretKey& key)
{
    return openDecoded(column, decodePasswordColumn(column), key);
}

SealedPassphrase sealPassphrase(std::string_view plain)
{
    if (!startSodium())
        return {std::nullopt, "the cryptography library could not start"};

    KeySource* preferred = installedKeySource();
    if (preferred) {
        const KeyResult result = preferred->key(KeyUse::Seal);
        if (result.key)
            return {sealWithKey(plain, preferred->tag(), *result.key), {}};
        // When the key file may stand in, this problem is dropped and only the file's own can be
        // reported.
        if (!result.keyFileMayStandIn)
            return {std::nullopt, result.problem, result.remedy};
    }
    KeySource& file = fileKeySource();
    const KeyResult result = file.key(KeyUse::Seal);
    if (!result.key)
        return {std::nullopt, result.problem};
    // Carries the file's tag, not the preferred source's, so that opening asks for the key that
    // sealed it.
    return {sealWithKey(plain, file.tag(), *result.key), {}};
}

OpenedPassphrase openPassphrase(std::string_view column)
{
    const DecodedColumn decoded = decodePasswordColumn(column);
    if (auto answer = answerWithoutKey(column, decoded))
        return *answer;

    // No other source is tried when this one is absent or gives no key.
    KeySource* source = keySourceByTag(decoded.tag);
    if (!source)
        return failure("no " + decoded.tag + " key on this system");
    const KeyResult result = source->key(KeyUse::Open);
    if (!result.key)
        return failure(result.problem, result.remedy);
    return openDecoded(column, decoded, *result.key);
}

}  // namespace Kelvaron
