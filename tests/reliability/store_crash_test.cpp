// SPDX-License-Identifier: MIT
// A writer saving all five records in a loop is killed with SIGKILL at random
// moments. After every kill the database passes integrity_check, and row 1 of
// each table is exactly one record that the writer saved: the last one it
// finished or the one it was saving, never a mix of two, never an older one.
#include "counter_record.h"
#include "support/raw_database.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <thread>

extern char** environ;

namespace Kelvaron::Test {
namespace {

constexpr int kKills = 250;
constexpr int kCountersPerWriter = 100000;  // far more rounds than a writer lives for
const std::string kDb = "settings.db";

class EnvironmentValue {
public:
    EnvironmentValue(const char* name, const std::string& value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~EnvironmentValue()
    {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

struct Kill {
    int rounds = 0;   // rounds the writer reported complete
    std::string err;  // its standard error
    bool wasKilled = false;
};

// Starts the writer, lets it run for `delay`, kills it and collects what it reported.
Kill runAndKill(int first, std::chrono::microseconds delay)
{
    int progress[2];
    if (::pipe2(progress, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, progress[1], 3);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "writer.err", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string firstText = std::to_string(first);
    char* argv[] = {const_cast<char*>(KELVARON_CRASH_WRITER), const_cast<char*>(firstText.c_str()), nullptr};
    pid_t child = 0;
    const int rc = posix_spawn(&child, KELVARON_CRASH_WRITER, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(progress[1]);
    if (rc != 0) {
        ::close(progress[0]);
        throw std::runtime_error("posix_spawn failed");
    }
    std::this_thread::sleep_for(delay);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);

    Kill kill;
    kill.wasKilled = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(progress[0], buffer, sizeof buffer)) > 0)
        kill.rounds += static_cast<int>(n);
    ::close(progress[0]);
    kill.err = readFileBytes("writer.err").value_or("");
    return kill;
}

TEST(StoreCrashSafety, KilledWriterLeavesAnIntactDatabaseWithWholeRows)
{
    TemporaryWorkingDirectory dir;
    // A home of its own: the first writer creates the passphrase key and may be
    // killed while doing so.
    std::filesystem::create_directories("home/.local/share");
    const EnvironmentValue home("HOME", (dir.path() / "home").string());
    const EnvironmentValue data("XDG_DATA_HOME", (dir.path() / "home/.local/share").string());

    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    // Most kills land inside a round of saves; some before the writer got going.
    std::uniform_int_distribution<int> delayUs(0, 25000);
    std::array<std::optional<int>, 5> seen;  // the counter last found in each table
    int rounds = 0, interrupted = 0, hotJournals = 0;

    for (int k = 0; k < kKills; ++k) {
        SCOPED_TRACE("kill " + std::to_string(k) + ", seed " + std::to_string(seed));
        const int first = k * kCountersPerWriter;
        const Kill kill = runAndKill(first, std::chrono::microseconds(delayUs(random)));
        ASSERT_TRUE(kill.wasKilled) << "the writer stopped by itself: " << kill.err;
        rounds += kill.rounds;
        std::error_code ec;
        const auto journal = std::filesystem::file_size(kDb + "-journal", ec);
        hotJournals += !ec && journal > 0;

        if (std::filesystem::exists(kDb)) {
            ASSERT_EQ(RawDatabase(kDb).value("PRAGMA integrity_check;"), "ok");
        }

        int index = 0;
        std::optional<int> lowest, highest;
        forEachKind([&](auto empty) {
            using Record = decltype(empty);
            const char* table = RecordKind<Record>::table;
            Record loaded;
            std::optional<int>& last = seen[static_cast<std::size_t>(index++)];
            if (!RecordKind<Record>::load(kDb, loaded, true)) {
                EXPECT_TRUE(kill.rounds == 0 && !last) << table << ": row 1 is gone";
                return;
            }
            const std::optional<int> n = counterOf(loaded);
            ASSERT_TRUE(n) << table << ": row 1 is no record the writer saved: " << serialize(loaded).substr(0, 200);
            if (kill.rounds > 0) {
                EXPECT_TRUE(*n == first + kill.rounds - 1 || *n == first + kill.rounds)
                    << table << " holds " << *n << " after " << kill.rounds << " rounds from " << first;
            } else {
                EXPECT_TRUE(*n == first || n == last) << table << " holds " << *n;
            }
            lowest = std::min(lowest.value_or(*n), *n);
            highest = std::max(highest.value_or(*n), *n);
            last = n;
        });
        interrupted += lowest != highest;  // killed between two saves of one round
        if (HasFatalFailure())
            return;
    }
    std::cout << "kills: " << kKills << ", rounds saved: " << rounds << ", kills inside a round: " << interrupted
              << ", hot journals left: " << hotJournals << ", seed: " << seed << "\n";
}

}  // namespace
}  // namespace Kelvaron::Test
