// SPDX-License-Identifier: MIT
// The key file: where it goes, how it is made and what is refused.
#include "store_test_support.h"

#include "store/key_file_source.h"
#include "store/passphrase_seal.h"
#include "store/settings_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

namespace Kelvaron::StoreTest {
namespace {

namespace fs = std::filesystem;

// Uses lstat, so a symbolic link gives its own mode and not its target's. The mask drops the file
// type and keeps the permission, set-id and sticky bits.
mode_t modeOf(const fs::path& path)
{
    // Zeroed first because the result of lstat is not checked: a path that does not exist gives
    // mode 0.
    struct stat status { };
    ::lstat(path.c_str(), &status);
    return status.st_mode & 07777;
}

std::string keyBytes(const SecretKey& key)
{
    // The explicit length matters: a key may contain zero bytes, which would end a plain C string
    // early.
    return std::string(reinterpret_cast<const char*>(key.data()), SecretKey::size);
}

// Gives each test its own root with nothing below it yet. The paths are built from one another, so
// root must stay declared first, then directory, then keyFile.
class KeyFile : public ::testing::Test {
protected:
    TemporaryDirectory root;
    fs::path directory = root.path() / "data" / "kelvaron";
    fs::path keyFile = directory / "passphrase.key";
};

TEST_F(KeyFile, FirstSealMakesAPrivateKeyFileThatLaterSourcesRead)
{
    KeyFileSource maker(directory);
    const KeyResult made = maker.key(KeyUse::Seal);
    ASSERT_TRUE(made.key) << made.problem;
    EXPECT_EQ(modeOf(keyFile), 0600u);
    EXPECT_EQ(modeOf(directory), 0700u);
    EXPECT_EQ(modeOf(directory.parent_path()), 0700u);
    EXPECT_EQ(fs::file_size(keyFile), SecretKey::size);
    EXPECT_EQ(readFileBytes(keyFile).value_or(""), keyBytes(*made.key));
    // Counts the directory's entries: exactly one, the key file itself, may remain.
    EXPECT_EQ(std::distance(fs::directory_iterator(directory), fs::directory_iterator()), 1) << "temporary file left";

    // Another process reads the same key and opens what this one sealed.
    KeyFileSource reader(directory);
    // Asks with Open, which makes no key, so an answer here can only have come from the file.
    const KeyResult read = reader.key(KeyUse::Open);
    ASSERT_TRUE(read.key) << read.problem;
    EXPECT_EQ(keyBytes(*read.key), keyBytes(*made.key));
    EXPECT_EQ(openWithKey(sealWithKey("pw", "file", *made.key), *read.key).plain, "pw");
}

TEST_F(KeyFile, OpeningNeverMakesAKey)
{
    KeyFileSource source(directory);
    const KeyResult result = source.key(KeyUse::Open);
    EXPECT_FALSE(result.key);
    EXPECT_NE(result.problem.find("no key file"), std::string::npos) << result.problem;
    EXPECT_FALSE(fs::exists(directory));
}

// Removes the file between two requests to one source: the second can only be answered from what
// the source kept, as Open makes no new key.
TEST_F(KeyFile, KeyIsReadOncePerSource)
{
    KeyFileSource source(directory);
    const KeyResult made = source.key(KeyUse::Seal);
    ASSERT_TRUE(made.key);
    fs::remove(keyFile);
    const KeyResult again = source.key(KeyUse::Open);
    ASSERT_TRUE(again.key);
    EXPECT_EQ(keyBytes(*again.key), keyBytes(*made.key));
}

// A key file that looks wrong is reported and left as it is: replacing it
// would lose every passphrase sealed with it.
TEST_F(KeyFile, SuspiciousKeyFilesAreReportedAndKept)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* problem;
    };
    // Returns a function that writes a file of the given size with mode 0600, so that the size is
    // the only thing wrong. The size is captured by value because the function runs later, in the
    // loop.
    const auto privateFile = [](std::size_t size) {
        return [size](const fs::path& p) {
            writeFileBytes(p, std::string(size, 'k'));
            fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write);
        };
    };
    const Case cases[] = {
        {"too short", privateFile(16), "has the wrong size"},
        {"too long", privateFile(33), "has the wrong size"},
        {"empty", privateFile(0), "has the wrong size"},
        {"readable by others",
         [](const fs::path& p) {
             writeFileBytes(p, std::string(32, 'k'));
             fs::permissions(p, fs::perms(0644));
         },
         "open to other users"},
        {"symbolic link",
         [](const fs::path& p) {
             // The target lies beside the link, so the remove_all that starts the next case clears
             // both.
             writeFileBytes(p.string() + ".real", std::string(32, 'k'));
             fs::create_symlink(p.string() + ".real", p);
         },
         "symbolic link"},
        {"directory", [](const fs::path& p) { fs::create_directory(p); }, "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty directory with mode 0700, whatever the umask, so that the
        // refusal comes from the key file and not from its directory.
        fs::remove_all(directory);
        fs::create_directories(directory);
        fs::permissions(directory, fs::perms::owner_all);
        c.make(keyFile);
        // symlink_status does not follow links, so the symbolic link and the directory get an
        // empty text here, and only their mode is compared afterwards.
        const std::string before =
            fs::is_regular_file(fs::symlink_status(keyFile)) ? readFileBytes(keyFile).value_or("") : "";
        const mode_t modeBefore = modeOf(keyFile);

        for (KeyUse use : {KeyUse::Seal, KeyUse::Open}) {
            // A new source for each use, so that the second looks at the file itself and not at
            // anything the first one kept.
            KeyFileSource source(directory);
            const KeyResult result = source.key(use);
            EXPECT_FALSE(result.key);
            EXPECT_NE(result.problem.find(c.problem), std::string::npos) << result.problem;
            // The problem must also name the path, so that the user can find the file.
            EXPECT_NE(result.problem.find(keyFile.string()), std::string::npos) << result.problem;
        }
        EXPECT_EQ(modeOf(keyFile), modeBefore);
        if (fs::is_regular_file(fs::symlink_status(keyFile))) {
            EXPECT_EQ(readFileBytes(keyFile).value_or(""), before);
        }
    }
}

TEST_F(KeyFile, DirectoryOthersCanChangeIsRefused)
{
    fs::create_directories(directory);
    // Set explicitly because the umask would normally take write permission away from others when
    // the directory is created. The refusal must come before a key is written.
    fs::permissions(directory, fs::perms(0777));
    KeyFileSource source(directory);
    const KeyResult result = source.key(KeyUse::Seal);
    EXPECT_FALSE(result.key);
    EXPECT_NE(result.problem.find("can be changed by other users"), std::string::npos) << result.problem;
    EXPECT_FALSE(fs::exists(keyFile));
}

TEST(KeyFileLocation, FollowsTheDataHomeOfTheUser)
{
    struct Case {
        const char* home;
        const char* dataHome;  // nullptr: unset
        const char* expected;
    };
    // Only an absolute data home counts: unset, empty and relative values all fall back to
    // .local/share under HOME, while /srv/data gives /srv/data/kelvaron.
    const Case cases[] = {
        {"/home/tech", nullptr, "/home/tech/.local/share/kelvaron"},
        {"/home/tech", "", "/home/tech/.local/share/kelvaron"},
        {"/home/tech", "relative/data", "/home/tech/.local/share/kelvaron"},
        {"/home/tech", "/srv/data", "/srv/data/kelvaron"},
    };
    // Both values are copied before the loop, since setenv may invalidate the pointers getenv
    // returned.
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    const char* savedDataHome = std::getenv("XDG_DATA_HOME");
    const std::string savedDataHomeText = savedDataHome ? savedDataHome : "";
    for (const Case& c : cases) {
        ::setenv("HOME", c.home, 1);
        if (c.dataHome)
            ::setenv("XDG_DATA_HOME", c.dataHome, 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(KeyFileSource::defaultDirectory(), fs::path(c.expected)) << (c.dataHome ? c.dataHome : "unset");
    }
    ::setenv("HOME", savedHome.c_str(), 1);
    // The old pointer is only tested for null here, which tells a variable that was unset from one
    // that was set but empty; the text comes from the copy.
    if (savedDataHome)
        ::setenv("XDG_DATA_HOME", savedDataHomeText.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

// The store with a key file it must refuse: the save fails before the
// database is touched, the load of a sealed value fails, both with one line.
TEST(StoreWithBrokenKeyFile, FailsAndLeavesTheKeyFileAlone)
{
    TemporaryDirectory home("kelvaron-home");
    ::setenv("HOME", home.path().c_str(), 1);
    ::unsetenv("XDG_DATA_HOME");
    // With HOME set and XDG_DATA_HOME unset this is the default directory, so the store finds this
    // key file without being given a path.
    const fs::path directory = home.path() / ".local/share/kelvaron";
    fs::create_directories(directory);
    fs::permissions(directory, fs::perms::owner_all);
    const fs::path keyFile = directory / "passphrase.key";
    // One byte short of the 32 used above, with private modes on file and directory, so that only
    // the size is refused.
    writeFileBytes(keyFile, std::string(31, 'k'));
    fs::permissions(keyFile, fs::perms::owner_read | fs::perms::owner_write);

    TemporaryWorkingDirectory workingDirectory;
    WiFiConfig wifi;
    wifi.password = "Marble-Falcon-8123";
    const auto save = captureOutput([&] { EXPECT_FALSE(saveWiFiConfig("settings.db", wifi)); });
    EXPECT_EQ(save.out, "");
    EXPECT_EQ(save.err, "Failed to protect WiFi password: key file '" + keyFile.string() + "' has the wrong size\n");
    // No database file may appear: the key is needed before the database is opened.
    EXPECT_FALSE(fs::exists("settings.db"));
    EXPECT_EQ(readFileBytes(keyFile).value_or(""), std::string(31, 'k'));

    // The failed save left no database, so the table and its row are made by hand for the load.
    RawDatabase raw("settings.db");
    raw.exec("CREATE TABLE wifi_config (id INTEGER PRIMARY KEY, ip_address TEXT, subnet_mask TEXT, "
             "default_gateway TEXT, dns TEXT, ssid TEXT, password TEXT, dhcp_enabled INTEGER, end_point TEXT, "
             "port INTEGER);");
    // The "file" tag sends the load to the key file. The random key does not matter, because the
    // key file is refused before any opening is tried.
    raw.execWithText("INSERT INTO wifi_config VALUES (1, '', '', '', '', '', ?, 0, '', 0);",
                     sealWithKey(wifi.password, "file", SecretKey::random()));
    WiFiConfig loaded;
    const auto load = captureOutput([&] { EXPECT_FALSE(loadWiFiConfig("settings.db", loaded)); });
    EXPECT_EQ(load.err,
              "Failed to open protected WiFi password: key file '" + keyFile.string() + "' has the wrong size\n");
    // The failed load must leave the caller's record at its defaults.
    EXPECT_EQ(loaded, WiFiConfig{});
}

}  // namespace
}  // namespace Kelvaron::StoreTest
