// SPDX-License-Identifier: MIT
// settings.db shared with other processes: a lock held for less than the wait
// is waited for, one held longer fails the operation with a reason, and two
// instances saving and loading side by side never fail nor take a row that is
// there for an absent one.
#include "support/raw_database.h"
#include "support/record_kinds.h"
#include "support/temp_dir.h"

#include "store/busy_wait.h"
#include "store/settings_store.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace Kelvaron::Test {
namespace {

using namespace std::chrono_literals;

const std::string kDb = "settings.db";

// Another process that takes a lock on settings.db, says so, holds it for a
// while (or, for untilReleased, until the object goes) and lets it go.
class LockHolder {
public:
    static constexpr std::chrono::milliseconds untilReleased{0};

    LockHolder(const char* begin, std::chrono::milliseconds holdFor)
    {
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(release_) != 0)
            throw std::runtime_error("pipe");
        std::fflush(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(release_[1]);
            try {
                RawDatabase db(kDb);
                db.exec(begin);
                (void)!::write(ready[1], "L", 1);
                char ignored = 0;
                if (holdFor == untilReleased)
                    (void)!::read(release_[0], &ignored, 1);  // returns once the parent closes its end
                else
                    std::this_thread::sleep_for(holdFor);
                db.exec("COMMIT;");
            } catch (...) {
                ::_exit(1);
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release_[0]);
        char byte = 0;
        const bool locked = ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        if (!locked)
            throw std::runtime_error("the lock holder could not take its lock");
    }
    ~LockHolder()
    {
        ::close(release_[1]);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

private:
    pid_t pid_ = -1;
    int release_[2] = {-1, -1};
};

class SharedDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        setBusyWait(defaultBusyWait);
        forEachKind([](auto record) {
            using K = RecordKind<decltype(record)>;
            ASSERT_TRUE(K::saveReported(kDb, K::sample(1)).saved);
        });
    }
    TemporaryWorkingDirectory dir{"kelvaron-contention"};
};

// The real wait: a lock that goes within it is waited for; one that outlasts it fails.
TEST_F(SharedDatabase, LockShorterThanTheWaitIsWaitedForAndLongerFails)
{
    const struct {
        const char* name;
        std::chrono::milliseconds hold;
        bool passes;
    } cases[] = {
        {"held 0.1 s", 100ms, true},  // let go 1.9 s before the wait ends
        {"held until the save and the load are over", LockHolder::untilReleased, false},
    };
    const std::string locked =
        "settings.db is in use by another program and stayed locked for more than 2 seconds. Close the other "
        "program or wait for it, then try again.";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One holder for both: the save waits in a thread of its own beside the load.
        LockHolder holder("BEGIN EXCLUSIVE;", c.hold);
        SaveReport save;
        std::thread saver([&] { save = saveSerialConfigReported(kDb, RecordKind<SerialConfig>::sample(2)); });
        SerialConfig loaded;
        const LoadReport load = loadSerialConfigReported(kDb, loaded, true);
        saver.join();
        EXPECT_EQ(save.saved, c.passes);
        EXPECT_EQ(save.reason, c.passes ? "" : locked);
        EXPECT_EQ(load.outcome, c.passes ? LoadOutcome::Loaded : LoadOutcome::Failed);
        EXPECT_EQ(load.reason, c.passes ? "" : locked);
    }
}

// Two instances: each saves one record and loads the other's, many times over.
TEST_F(SharedDatabase, TwoProcessesSavingAtOnceNeverFail)
{
    constexpr int kSaves = 1500;
    struct Racer {
        pid_t pid;
        std::FILE* err;
    };
    const auto start = [](auto saveOne, auto loadOther) {
        std::FILE* err = std::tmpfile();
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(::fileno(err), STDERR_FILENO);
            int failures = 0;
            for (int i = 0; i < kSaves; ++i) {
                failures += saveOne(i) ? 0 : 1;
                failures += loadOther() ? 0 : 1;
            }
            ::_exit(failures == 0 ? 0 : 1);
        }
        return Racer{pid, err};
    };
    using In = RecordKind<EthernetInConfig>;
    using Out = RecordKind<EthernetOutConfig>;
    const Racer racers[] = {
        start([](int i) { return In::saveReported(kDb, In::sample(1 + i % 3)).saved; },
              [] {
                  EthernetOutConfig other;
                  return Out::loadReported(kDb, other, false).outcome == LoadOutcome::Loaded;
              }),
        start([](int i) { return Out::saveReported(kDb, Out::sample(1 + i % 3)).saved; },
              [] {
                  EthernetInConfig other;
                  return In::loadReported(kDb, other, false).outcome == LoadOutcome::Loaded;
              }),
    };
    for (const Racer& racer : racers) {
        int status = 0;
        ::waitpid(racer.pid, &status, 0);
        std::string err;
        std::rewind(racer.err);
        for (int ch; (ch = std::fgetc(racer.err)) != EOF;)
            err += static_cast<char>(ch);
        std::fclose(racer.err);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save or a load failed";
        EXPECT_EQ(err.substr(0, 2000), "");
    }
}

}  // namespace
}  // namespace Kelvaron::Test
