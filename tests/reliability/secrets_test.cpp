// SPDX-License-Identifier: MIT
// The Wi-Fi passphrase at rest: never in plain in a file of the working or the
// data directory, a private key file, and a database copied to another user
// that does not open there. Each user is a child process with a home of its
// own, since the key source keeps its key for the life of a process.
#include "canary.h"
#include "isolated_run.h"
#include "secret_scan.h"

#include "document/device_config.h"
#include "support/raw_database.h"
#include "support/record_kinds.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace Kelvaron::Test {
namespace {

namespace fs = std::filesystem;

const std::string kDb = "settings.db";
const std::string& kCanary = kCanaryPassphrase;

WiFiConfig wifiWith(const std::string& password)
{
    return {"192.168.1.50", "255.255.255.0", "192.168.1.1", "192.168.1.1", "Workshop", password, true, "/data", 8080};
}

// A user of this machine: a home and data directory of its own, a working directory.
struct User {
    explicit User(const fs::path& root) : home(root / "home"), work(root / "work")
    {
        fs::create_directories(home);
        fs::create_directories(work);
    }
    fs::path dataDir() const { return home / ".local/share"; }
    fs::path keyDir() const { return dataDir() / "kelvaron"; }

    // Runs `operation` as this user, in its working directory.
    IsolatedRun run(const std::function<std::string()>& operation) const
    {
        return runIsolated([&] {
            ::setenv("HOME", home.c_str(), 1);
            ::setenv("XDG_DATA_HOME", dataDir().c_str(), 1);
            fs::current_path(work);
            return operation();
        });
    }

    fs::path home, work;
};

void expectCompleted(const IsolatedRun& run) { EXPECT_TRUE(run.completed) << run.how << "\n" << run.err; }

TEST(Secrets, PassphraseIsInNoFileAndTheKeyIsPrivate)
{
    TemporaryWorkingDirectory dir;
    const User user(dir.path());
    // A database that another program left with the passphrase in plain: the
    // next save seals it, and the plain bytes go from the file's free space too.
    user.run([] {
        RawDatabase db(kDb);
        db.exec("CREATE TABLE wifi_config (id INTEGER PRIMARY KEY CHECK (id = 1), ip_address TEXT NOT NULL, "
                "subnet_mask TEXT NOT NULL, default_gateway TEXT NOT NULL, dns TEXT NOT NULL, ssid TEXT NOT NULL, "
                "password TEXT NOT NULL, dhcp_enabled INTEGER NOT NULL, end_point TEXT NOT NULL, "
                "port INTEGER NOT NULL);"
                "INSERT INTO wifi_config VALUES (1, '', '', '', '', 'Old', '"
                + kCanary + "', 0, '', 0);");
        return std::string();
    });
    ASSERT_FALSE(filesHolding(user.work, kCanary).empty()) << "the plain row was not written";

    const IsolatedRun run = user.run([] {
        ::umask(0);  // the key stays private whatever the umask
        std::string result;
        WiFiConfig loaded;
        result += loadWiFiConfig(kDb, loaded) && loaded.password == kCanary ? "plain loaded;" : "plain not loaded;";
        for (int i = 0; i < 3; ++i)
            result += saveWiFiConfig(kDb, wifiWith(kCanary)) ? "saved;" : "not saved;";
        result += loadWiFiConfig(kDb, loaded) && loaded.password == kCanary ? "sealed loaded;" : "sealed not loaded;";
        const std::string document = buildDeviceConfigJsonFromDB(kDb, "RS232", "WIFI");
        result += document.find("\"password\": \"" + kCanary + "\"") != std::string::npos ? "sent" : "not sent";
        return result;
    });
    expectCompleted(run);
    EXPECT_EQ(run.payload, "plain loaded;saved;saved;saved;sealed loaded;sent");
    EXPECT_EQ(run.out.find(kCanary), std::string::npos) << run.out;
    EXPECT_EQ(run.err.find(kCanary), std::string::npos) << run.err;

    EXPECT_EQ(filesHolding(user.work, kCanary), std::vector<std::string>{});
    EXPECT_EQ(filesHolding(user.home, kCanary), std::vector<std::string>{});

    ASSERT_TRUE(fs::exists(user.keyDir() / "passphrase.key"));
    EXPECT_EQ(keyFilesNotPrivate(user.home), std::vector<std::string>{});
}

// Another user (another home, with or without a key of its own) is given a copy
// of the database: the passphrase does not open, the load says so in one line
// and fails, and the document carries no passphrase rather than a wrong one.
TEST(Secrets, DatabaseCopiedToAnotherUserDoesNotOpenThePassphrase)
{
    TemporaryWorkingDirectory dir;
    const User owner(dir.path() / "owner");
    expectCompleted(owner.run([] {
        const bool ok = saveWiFiConfig(kDb, wifiWith(kCanary)) && saveSerialConfig(kDb, {9600, 8, "NONE", 1})
                        && saveLoRaConfig(kDb, {"1", "23", 20, 9600, "2.4k", "/lora", 1700})
                        && saveEthernetInConfig(kDb, {"a", "b", "c", "d", 1})
                        && saveEthernetOutConfig(kDb, {"a", "b", "c", "d", false, "/e", 2});
        if (!ok)
            throw std::runtime_error("saves failed");
        return std::string();
    }));

    for (const bool ownKey : {false, true}) {
        SCOPED_TRACE(ownKey ? "the other user has a key of its own" : "the other user has no key");
        const User other(dir.path() / (ownKey ? "with-key" : "without-key"));
        if (ownKey)
            expectCompleted(other.run([] {
                return saveWiFiConfig("own.db", wifiWith("theirs")) ? std::string() : std::string("no own key");
            }));
        fs::copy_file(owner.work / kDb, other.work / kDb);

        const IsolatedRun load = other.run([] {
            WiFiConfig record = wifiWith("untouched");
            const bool ok = loadWiFiConfig(kDb, record);
            return std::string(ok ? "true " : "false ") + record.password;
        });
        expectCompleted(load);
        EXPECT_EQ(load.payload, "false untouched");
        EXPECT_EQ(load.out, "");
        EXPECT_TRUE(load.err.starts_with("Failed to open protected WiFi password: ")) << load.err;
        EXPECT_EQ(std::count(load.err.begin(), load.err.end(), '\n'), 1) << load.err;
        EXPECT_TRUE(load.err.ends_with("\n")) << load.err;
        EXPECT_EQ(load.err.find(kCanary), std::string::npos);

        // Told apart: the other fields are there, the passphrase is not, and the reason says what to do.
        const IsolatedRun reported = other.run([] {
            WiFiConfig record = wifiWith("untouched");
            const LoadReport report = loadWiFiConfigReported(kDb, record);
            const LoadedRecords all = loadDeviceRecordsReported(kDb);
            std::string failed;
            for (const RecordProblem& problem : all.failed)
                failed += problem.interfaceName + ";";
            return std::string(report.outcome == LoadOutcome::Failed && report.passphraseUnopened ? "unopened|" : "?|")
                   + (record == wifiWith("") ? "others loaded|" : "record " + record.ssid + "|") + failed + "|"
                   + report.reason;
        });
        expectCompleted(reported);
        EXPECT_TRUE(reported.payload.starts_with("unopened|others loaded|Wi-Fi;|The stored Wi-Fi passcode cannot be "
                                                 "opened on this computer ("))
            << reported.payload;
        EXPECT_TRUE(reported.payload.ends_with("Enter the passcode again and save.")) << reported.payload;
        EXPECT_EQ(reported.payload.find(kCanary), std::string::npos);

        const IsolatedRun build = other.run([] { return buildDeviceConfigJsonFromDB(kDb, "RS232", "WIFI"); });
        expectCompleted(build);
        EXPECT_NE(build.payload.find("\"password\": \"\""), std::string::npos) << build.payload;
        EXPECT_EQ(build.err, "WiFi config failed\n");
    }
}

// A key file that others may read is refused, never used nor replaced: the
// save says why and what to do, the load keeps every field but the passphrase.
TEST(Secrets, KeyFileOpenToOtherUsersIsReported)
{
    TemporaryWorkingDirectory dir;
    const User user(dir.path());
    expectCompleted(user.run([] { return saveWiFiConfig(kDb, wifiWith(kCanary)) ? "" : "not saved"; }));
    const fs::path keyFile = user.keyDir() / "passphrase.key";
    ASSERT_EQ(::chmod(keyFile.c_str(), 0644), 0);
    const std::string dbBefore = readFileBytes(user.work / kDb).value_or("");
    const std::string keyBefore = readFileBytes(keyFile).value_or("");

    const IsolatedRun run = user.run([] {
        const SaveReport save = saveWiFiConfigReported(kDb, wifiWith("Replacement-1234"));
        WiFiConfig record;
        const LoadReport load = loadWiFiConfigReported(kDb, record);
        return (save.saved ? std::string("saved") : save.reason) + "|"
               + (load.passphraseUnopened && record == wifiWith("") ? "others loaded" : "?") + "|" + load.reason;
    });
    expectCompleted(run);
    const std::string why = "key file '" + keyFile.string() + "' is open to other users";
    EXPECT_EQ(run.payload, "The Wi-Fi passcode could not be protected (" + why
                               + "). Check the keychain or the key file, then save again.|others loaded|"
                               + "The stored Wi-Fi passcode cannot be opened on this computer (" + why
                               + "). Enter the passcode again and save.");
    EXPECT_EQ(run.err,
              "Failed to protect WiFi password: " + why + "\nFailed to open protected WiFi password: " + why + "\n");
    EXPECT_EQ(readFileBytes(user.work / kDb).value_or(""), dbBefore);
    EXPECT_EQ(readFileBytes(keyFile).value_or(""), keyBefore);
}

// Several instances save the passphrase for the first time at the same moment:
// one key file wins, and every instance sealed with that key, so every saved
// passphrase opens afterwards.
TEST(Secrets, FirstSealsRacingInManyProcessesShareOneKey)
{
    constexpr int kRacers = 8;
    TemporaryWorkingDirectory dir;
    const User user(dir.path());
    int barrier[2];
    ASSERT_EQ(::pipe(barrier), 0);
    std::vector<pid_t> racers;
    for (int i = 0; i < kRacers; ++i) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(barrier[1]);
            char go;
            (void)!::read(barrier[0], &go, 1);  // returns when the parent closes its end
            ::setenv("HOME", user.home.c_str(), 1);
            ::setenv("XDG_DATA_HOME", user.dataDir().c_str(), 1);
            fs::current_path(user.work);
            const std::string db = "racer" + std::to_string(i) + ".db";
            ::_exit(saveWiFiConfig(db, wifiWith(kCanary + std::to_string(i))) ? 0 : 1);
        }
        racers.push_back(child);
    }
    ::close(barrier[0]);
    ::close(barrier[1]);  // all go
    for (const pid_t racer : racers) {
        int status = 0;
        ::waitpid(racer, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a racing save failed";
    }

    const IsolatedRun loads = user.run([] {
        std::string opened;
        for (int i = 0; i < kRacers; ++i) {
            WiFiConfig record;
            const bool ok = loadWiFiConfig("racer" + std::to_string(i) + ".db", record);
            opened += ok && record.password == kCanary + std::to_string(i) ? "1" : "0";
        }
        return opened;
    });
    expectCompleted(loads);
    EXPECT_EQ(loads.payload, std::string(kRacers, '1')) << loads.err;
    EXPECT_EQ(keyFilesNotPrivate(user.home), std::vector<std::string>{});
}

}  // namespace
}  // namespace Kelvaron::Test
