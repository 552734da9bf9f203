// SPDX-License-Identifier: MIT
// A few threads, each running an event loop, that the ports are opened and
// closed on. Opening a serial port takes its lock file, written and synced to
// disk, a few milliseconds each: on these threads the ports take theirs side
// by side instead of one after another on the event loop's thread.
#pragma once

#include <QObject>
#include <QThread>

#include <cstddef>
#include <memory>
#include <vector>

namespace Kelvaron::Provision {

class PortThreads {
public:
    // `count` threads, at least one, all started and ready.
    explicit PortThreads(std::size_t count);
    // Ends every thread's event loop and waits for it.
    ~PortThreads();
    PortThreads(const PortThreads&) = delete;
    PortThreads& operator=(const PortThreads&) = delete;

    // The threads in turn.
    QThread& next();

    // Returns once every thread has done all the work handed to it so far.
    void drain();

private:
    std::size_t count_;
    std::vector<std::unique_ptr<QThread>> threads_;
    std::vector<std::unique_ptr<QObject>> markers_;  // one living in each thread
    std::size_t next_ = 0;
};

}  // namespace Kelvaron::Provision
