// SPDX-License-Identifier: MIT
// The protected-passphrase decoder on arbitrary password column text: it never
// crashes, and a column loads only as plain text (no marker) or as the exact
// passphrase that was sealed; anything else fails with a reason that does not
// carry the passphrase.
//
// The key is fixed, so that the sealed seeds in the corpus open: the seal seed
// was made with this key and kSealedPassphrase. The key file source reads the
// same key from a key file in a home of the target's own.
#include "fuzz_check.h"

#include "store/key_file_source.h"
#include "store/passphrase_seal.h"
#include "support/temp_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace Kelvaron;

namespace {

constexpr std::string_view kSealedPassphrase = "Workshop passphrase 2.4k";

SecretKey fixedKey()
{
    SecretKey key;
    for (std::size_t i = 0; i < SecretKey::size; ++i)
        key.data()[i] = static_cast<unsigned char>(0xA0 + i);
    return key;
}

void checkOpened(std::string_view column, const OpenedPassphrase& opened, const char* how)
{
    const std::string where = std::string(how) + " of \"" + std::string(column.substr(0, 300)) + "\"";
    switch (opened.status) {
    case OpenStatus::Opened:
        FUZZ_CHECK(column.starts_with(sealMarker), where);
        FUZZ_CHECK(opened.plain == kSealedPassphrase, where + " opened as " + opened.plain);
        break;
    case OpenStatus::NotSealed:
        FUZZ_CHECK(!column.starts_with(sealMarker), where);
        FUZZ_CHECK(opened.plain == column, where + " read as " + opened.plain);
        break;
    case OpenStatus::Failed:
        FUZZ_CHECK(column.starts_with(sealMarker), where);
        FUZZ_CHECK(opened.plain.empty(), where);
        FUZZ_CHECK(!opened.problem.empty(), where);
        FUZZ_CHECK(opened.problem.find(kSealedPassphrase) == std::string::npos, where + ": " + opened.problem);
        break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // A home of its own holding the fixed key as the key file.
    static const Test::TemporaryDirectory made("kelvaron-fuzz-home");  // removed at exit
    const char* home = made.path().c_str();
    const std::string data = std::string(home) + "/data";
    const std::string dir = data + "/kelvaron";
    ::mkdir(data.c_str(), 0700);
    ::mkdir(dir.c_str(), 0700);
    ::setenv("HOME", home, 1);
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    const SecretKey key = fixedKey();
    {
        std::ofstream file(dir + "/" + std::string(KeyFileSource::fileName), std::ios::binary);
        file.write(reinterpret_cast<const char*>(key.data()), SecretKey::size);
    }
    ::chmod((dir + "/" + std::string(KeyFileSource::fileName)).c_str(), 0600);
    FUZZ_CHECK(startSodium(), "libsodium");
    // The key file really is the fixed key: a fresh seal opens with it.
    const OpenedPassphrase check = openWithKey(sealPassphrase(kSealedPassphrase).column.value_or(""), key);
    FUZZ_CHECK(check.status == OpenStatus::Opened, "the key file is not the fixed key: " + check.problem);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    const std::string_view column(reinterpret_cast<const char*>(bytes), size);
    static const SecretKey key = fixedKey();

    const DecodedColumn decoded = decodePasswordColumn(column);
    FUZZ_CHECK((decoded.form == ColumnForm::Plain) == !column.starts_with(sealMarker), "form");
    if (decoded.form == ColumnForm::Sealed)
        FUZZ_CHECK(decoded.box.size() >= crypto_secretbox_MACBYTES, "box too short");

    const OpenedPassphrase withKey = openWithKey(column, key);
    checkOpened(column, withKey, "openWithKey");
    const OpenedPassphrase loaded = openPassphrase(column);  // what loadWiFiConfig uses
    checkOpened(column, loaded, "openPassphrase");
    if (decoded.form == ColumnForm::Sealed && decoded.tag == KeyFileSource::sourceTag)
        FUZZ_CHECK(loaded.status == withKey.status && loaded.plain == withKey.plain, "the key file disagrees");
    return 0;
}
