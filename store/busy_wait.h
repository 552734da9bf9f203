// SPDX-License-Identifier: MIT
// How long a store connection waits for a lock that another process holds
// before the operation fails: long enough to ride out another instance's save,
// short enough that a file held for good is reported soon.
#pragma once

#include <chrono>

struct sqlite3;

namespace Kelvaron {

inline constexpr std::chrono::milliseconds defaultBusyWait{2000};

// The wait of every later store connection in this process; tests shorten it.
void setBusyWait(std::chrono::milliseconds wait);
std::chrono::milliseconds busyWait();

// Makes `db` wait up to busyWait() for each lock it meets. It retries every
// millisecond, not with the library's growing sleeps of up to 100 ms: another
// instance saving in a loop holds its write lock most of the time, and a
// sparse retry can miss every gap between its saves for the whole wait.
void waitWhenBusy(sqlite3* db);

// While it lives, every lock wait on this thread ends by one deadline,
// busyWait() from its making: the five loads of one document wait that long
// in all, not each, before the window hears that the file is locked.
class SharedBusyWait {
public:
    SharedBusyWait();
    ~SharedBusyWait();
    SharedBusyWait(const SharedBusyWait&) = delete;
    SharedBusyWait& operator=(const SharedBusyWait&) = delete;
};

}  // namespace Kelvaron
