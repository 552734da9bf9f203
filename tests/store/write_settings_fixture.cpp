// SPDX-License-Identifier: MIT
// Writes the settings file of today's schema as the store writes it, for a new
// fixture (fixtures/README.md): write_settings_fixture <key file> <new settings file>.
// The passcode is sealed with the given key file's key; the file must not exist.
#include "fixture_records.h"

#include "store/settings_store.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    if (argc != 3) {
        std::fprintf(stderr, "usage: write_settings_fixture <key file> <new settings file>\n");
        return 2;
    }
    const fs::path key = fs::absolute(argv[1]);
    const fs::path database = fs::absolute(argv[2]);
    if (fs::exists(database)) {
        std::fprintf(stderr, "%s exists; a fixture is never written again\n", database.c_str());
        return 2;
    }
    // The key file source finds its key in $XDG_DATA_HOME/kelvaron.
    const fs::path data = fs::temp_directory_path() / ("kelvaron-fixture-" + std::to_string(::getpid()));
    fs::create_directories(data / "kelvaron");
    ::chmod((data / "kelvaron").c_str(), 0700);
    fs::copy_file(key, data / "kelvaron" / "passphrase.key");
    ::chmod((data / "kelvaron" / "passphrase.key").c_str(), 0600);
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);

    using namespace Kelvaron;
    const StoreTest::FixtureRecords r = StoreTest::latestFixtureRecords();
    const std::string path = database.string();
    const bool saved = saveEthernetInConfig(path, r.ethernetIn) && saveEthernetOutConfig(path, r.ethernetOut)
                       && saveWiFiConfig(path, r.wifi) && saveLoRaConfig(path, r.lora)
                       && saveSerialConfig(path, r.serial);
    fs::remove_all(data);
    return saved ? 0 : 1;
}
