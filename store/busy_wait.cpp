#include "store/busy_wait.h"

#include <sqlite3.h>

#include <atomic>
#include <thread>

namespace Kelvaron {

namespace {

using Clock = std::chrono::steady_clock;

std::atomic<long long> waitMs{defaultBusyWait.count()};

// One wait runs on one thread from its first retry (count 0) to its end.
thread_local Clock::time_point waitStarted;

int retryUntilTheWaitIsOver(void*, int count)
{
    const Clock::time_point now = Clock::now();
    if (count == 0)
        waitStarted = now;
    if (now - waitStarted >= busyWait())
        return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 1;
}

}  // namespace

void setBusyWait(std::chrono::milliseconds wait)
{
    waitMs = wait.count();
}

std::chrono::milliseconds busyWait()
{
    return std::chrono::milliseconds(waitMs.load());
}

void waitWhenBusy(sqlite3* db)
{
    sqlite3_busy_handler(db, retryUntilTheWaitIsOver, nullptr);
}

}  // namespace Kelvaron
