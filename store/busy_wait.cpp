// SPDX-License-Identifier: MIT
#include "store/busy_wait.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>

namespace Kelvaron {

namespace {

using Clock = std::chrono::steady_clock;

// Atomic, since one thread may set the wait while another is retrying.
std::atomic<long long> waitMs{defaultBusyWait.count()};

// One wait runs on one thread from its first retry (count 0) to its end.
thread_local Clock::time_point waitStarted;
// Kept per thread, so a SharedBusyWait limits only the thread that made it.
thread_local std::optional<Clock::time_point> sharedDeadline;

// SQLite calls this for a lock it cannot get: 1 makes it try again, 0 makes it give up.
int retryUntilTheWaitIsOver(void*, int count)
{
    const Clock::time_point now = Clock::now();
    if (count == 0)
        waitStarted = now;
    Clock::time_point deadline = waitStarted + busyWait();
    // The earlier deadline wins: with a 2000 ms wait shared from time 0, a lock met at 1500 ms is
    // given up at 2000, not 3500.
    if (sharedDeadline)
        deadline = std::min(deadline, *sharedDeadline);
    if (now >= deadline)
        return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 1;
}

}  // namespace

void setBusyWait(std::chrono::milliseconds wait) { waitMs = wait.count(); }

std::chrono::milliseconds busyWait() { return std::chrono::milliseconds(waitMs.load()); }

SharedBusyWait::SharedBusyWait() { sharedDeadline = Clock::now() + busyWait(); }

SharedBusyWait::~SharedBusyWait() { sharedDeadline.reset(); }

void waitWhenBusy(sqlite3* db) { sqlite3_busy_handler(db, retryUntilTheWaitIsOver, nullptr); }

}  // namespace Kelvaron
