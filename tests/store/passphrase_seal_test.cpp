// SPDX-License-Identifier: MIT
// The sealed form of the passphrase, with keys given directly.
#include "store/passphrase_seal.h"

#include <gtest/gtest.h>

#include <string>

namespace Kelvaron {
namespace {

// Checks the sealed text form in three steps: sealWithKey makes it, decodePasswordColumn sorts a
// column into plain, malformed or sealed, and openWithKey turns it back into a passphrase. Keys
// are handed in directly, so no stored key is involved. Two outcomes must stay apart: unmarked
// text comes back unchanged as not sealed, while marked text that does not open gives a failure
// and an empty passphrase.
const std::string base64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

TEST(PassphraseSeal, SealedValuesOpenToTheSamePassphrase)
{
    const SecretKey key = SecretKey::random();
    // The last entry itself looks like a seal. It must be sealed once more like other text, so
    // that opening returns it whole.
    const std::string passphrases[] = {"",
                                       "a",
                                       " spaced ",
                                       "it's \"quoted\"; ok",
                                       "caf\xc3\xa9\xff",
                                       std::string(1000, 'p'),
                                       std::string("kelvaron-sealed:file:AAAA")};
    for (const std::string& plain : passphrases) {
        SCOPED_TRACE(plain.substr(0, 30));
        const std::string sealed = sealWithKey(plain, "file", key);
        EXPECT_TRUE(sealed.starts_with("kelvaron-sealed:file:"));
        const OpenedPassphrase opened = openWithKey(sealed, key);
        EXPECT_EQ(opened.status, OpenStatus::Opened);
        EXPECT_EQ(opened.plain, plain);
    }
    // A fresh nonce goes into each seal, so equal text under one key must still give different
    // results.
    EXPECT_NE(sealWithKey("same", "file", key), sealWithKey("same", "file", key)) << "nonce reused";
}

TEST(PassphraseSeal, ValuesWithoutTheMarkerArePlain)
{
    // Near misses: no colon after the marker, a capital K, a leading space. The marker counts only
    // when it matches exactly at the start.
    const std::string columns[] = {"", "hunter2", "kelvaron-sealed", "Kelvaron-sealed:file:AAAA",
                                   " kelvaron-sealed:x:"};
    for (const std::string& column : columns) {
        const DecodedColumn decoded = decodePasswordColumn(column);
        EXPECT_EQ(decoded.form, ColumnForm::Plain) << column;
        const OpenedPassphrase opened = openWithKey(column, SecretKey::random());
        EXPECT_EQ(opened.status, OpenStatus::NotSealed) << column;
        EXPECT_EQ(opened.plain, column);
    }
}

TEST(PassphraseSeal, MarkedValuesThatAreNoSealAreDamaged)
{
    const SecretKey key = SecretKey::random();
    const std::string sealed = sealWithKey("pw", "file", key);
    // Base64 has no colon, so the payload begins after the last one.
    const std::string payload = sealed.substr(sealed.rfind(':') + 1);
    // For "pw" the payload is 24 nonce bytes, 16 tag bytes and 2 of text: 42 bytes, or 56 base64
    // characters without padding. An added "=" is therefore malformed, and the 40 characters kept
    // in one case decode to 30 bytes, below the minimum of 40.
    const std::string columns[] = {
        "kelvaron-sealed:",
        "kelvaron-sealed:file",
        "kelvaron-sealed::" + payload,
        "kelvaron-sealed:FILE:" + payload,
        "kelvaron-sealed:fi1e:" + payload,
        "kelvaron-sealed:" + std::string(33, 'a') + ":" + payload,
        "kelvaron-sealed:file:",
        "kelvaron-sealed:file:" + payload + " ",
        "kelvaron-sealed:file:" + payload + "=",
        "kelvaron-sealed:file:" + payload.substr(0, 40),  // shorter than nonce and tag
        "kelvaron-sealed:file:" + payload.substr(0, payload.size() - 1),
        "kelvaron-sealed:file:@@@@",
        std::string("kelvaron-sealed:file:AAAA\0AAAA", 29),
    };
    for (const std::string& column : columns) {
        EXPECT_EQ(decodePasswordColumn(column).form, ColumnForm::Malformed) << column;
        const OpenedPassphrase opened = openWithKey(column, key);
        EXPECT_EQ(opened.status, OpenStatus::Failed) << column;
        EXPECT_EQ(opened.plain, "");
    }
}

TEST(PassphraseSeal, DecoderSplitsTagNonceAndBox)
{
    const std::string sealed = sealWithKey("four", "keychain", SecretKey::random());
    const DecodedColumn decoded = decodePasswordColumn(sealed);
    ASSERT_EQ(decoded.form, ColumnForm::Sealed);
    EXPECT_EQ(decoded.tag, "keychain");
    // The cipher keeps the text's length and adds a 16-byte authentication tag, so "four" gives 20
    // bytes.
    EXPECT_EQ(decoded.box.size(), crypto_secretbox_MACBYTES + 4);
}

TEST(PassphraseSeal, WrongKeyFailsWithoutShowingThePassphrase)
{
    const std::string plain = "Orchid-Lantern-2291";
    const OpenedPassphrase opened = openWithKey(sealWithKey(plain, "file", SecretKey::random()), SecretKey::random());
    EXPECT_EQ(opened.status, OpenStatus::Failed);
    EXPECT_EQ(opened.plain, "");
    EXPECT_FALSE(opened.problem.empty());
    EXPECT_EQ(opened.problem.find(plain), std::string::npos);
}

// No change of a single character gives another passphrase: it fails or,
// where it only touches unused padding bits, opens to the same one.
TEST(PassphraseSeal, EveryChangedCharacterIsCaught)
{
    const SecretKey key = SecretKey::random();
    const std::string plain = "Tangerine-Viaduct";
    const std::string sealed = sealWithKey(plain, "file", key);
    for (std::size_t at = 0; at < sealed.size(); ++at) {
        for (char replacement : {'A', 'z', '+', '9'}) {
            if (sealed[at] == replacement)
                continue;
            std::string changed = sealed;
            changed[at] = replacement;
            const OpenedPassphrase opened = openWithKey(changed, key);
            if (opened.status != OpenStatus::Failed) {
                // At index 0 an 'A' breaks the marker, so the changed text counts as plain and is
                // returned as it stands. Past the marker, only the original passphrase may come
                // back.
                EXPECT_EQ(opened.plain, at < sealMarker.size() ? changed : plain) << changed;
            }
        }
    }
}

}  // namespace
}  // namespace Kelvaron
