// SPDX-License-Identifier: MIT
// A device that misbehaves on a real pseudo-terminal: the test queues bytes
// and a thread of the peer writes them as fast as the port takes them, so a
// burst far larger than the terminal's buffer goes out while the window's
// event loop runs. It can also stream numbered lines until told to stop.
#pragma once

#include "support/pseudo_terminal.h"

#include <QByteArray>
#include <QString>

#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace Kelvaron::Test {

class FloodPeer {
public:
    FloodPeer()
    {
        writer_ = std::thread([this] { writeLoop(); });
    }
    ~FloodPeer() { hangUp(); }
    FloodPeer(const FloodPeer&) = delete;
    FloodPeer& operator=(const FloodPeer&) = delete;

    const QString& path() const { return terminal_.path(); }

    // Queues bytes for the port; they go out in order after what is queued.
    void send(const std::string& bytes)
    {
        std::lock_guard lock(mutex_);
        queue_ += bytes;
        wake_.notify_all();
    }

    // Every queued byte has been taken by the port.
    bool drained()
    {
        std::lock_guard lock(mutex_);
        return queue_.empty() && !writing_;
    }

    // Streams "seq <n>\n" lines, n = 0, 1, ..., until stopStreaming().
    void startStreaming()
    {
        std::lock_guard lock(mutex_);
        streaming_ = true;
        wake_.notify_all();
    }
    // The line being written still goes out in full: wait for drained() (the
    // port must be read meanwhile, so the waiting has to process events).
    void stopStreaming()
    {
        std::lock_guard lock(mutex_);
        streaming_ = false;
    }
    // How many lines were streamed in full.
    int streamed()
    {
        std::lock_guard lock(mutex_);
        return streamed_;
    }

    // What the program wrote to the device so far.
    QByteArray received()
    {
        char chunk[4096];
        ssize_t n;
        while (terminal_.master() >= 0 && (n = ::read(terminal_.master(), chunk, sizeof chunk)) > 0)
            received_.append(chunk, n);
        return received_;
    }

    // The device vanishes, whatever it was in the middle of.
    void hangUp()
    {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
            wake_.notify_all();
        }
        if (writer_.joinable())
            writer_.join();
        terminal_.hangUp();
    }

private:
    // Writes all of `bytes`, waiting for room; false when the peer stops or the port is gone.
    bool writeAll(const std::string& bytes)
    {
        std::size_t done = 0;
        while (done < bytes.size()) {
            if (stop_)
                return false;
            const ssize_t n = ::write(terminal_.master(), bytes.data() + done, bytes.size() - done);
            if (n > 0) {
                done += static_cast<std::size_t>(n);
            } else if (errno == EAGAIN || errno == EINTR || errno == EIO) {
                pollfd room{terminal_.master(), POLLOUT, 0};
                ::poll(&room, 1, 1);  // EIO: nobody has the port open just now
            } else {
                return false;
            }
        }
        return true;
    }

    void writeLoop()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || !queue_.empty() || streaming_; });
            if (stop_)
                break;
            std::string chunk;
            const bool streamLine = queue_.empty();
            if (streamLine) {
                chunk = "seq " + std::to_string(streamed_) + "\n";
            } else {
                chunk = queue_.substr(0, 1 << 20);
                queue_.erase(0, chunk.size());
            }
            writing_ = true;
            lock.unlock();
            const bool written = writeAll(chunk);
            lock.lock();
            writing_ = false;
            if (streamLine && written)
                ++streamed_;
        }
        writing_ = false;
    }

    PseudoTerminal terminal_;  // before the writer, which uses it until joined
    QByteArray received_;
    std::thread writer_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::string queue_;
    bool writing_ = false;
    std::atomic<bool> stop_ = false;  // read by writeAll without the lock
    bool streaming_ = false;
    int streamed_ = 0;
};

}  // namespace Kelvaron::Test
