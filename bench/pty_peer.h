// SPDX-License-Identifier: MIT
// The device's side of a pseudo-terminal: the program opens the slave by name as
// its serial port; the peer writes replies to the master and reads what the
// program sends, each on a thread of its own so the window's thread is only the
// program's.
#pragma once

#include "bench/side_by_side.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <pthread.h>
#include <pty.h>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace Kelvaron::Bench {

class PtyPeer {
public:
    PtyPeer()
    {
        char name[256] = {};
        if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
            std::perror("openpty");
            std::exit(2);
        }
        slaveName_ = name;
        // Raw both ways: no echo, no line editing, no translation of line ends.
        termios raw{};
        tcgetattr(slave_, &raw);
        cfmakeraw(&raw);
        tcsetattr(slave_, TCSANOW, &raw);
        // The slave stays open here too, so the master never sees a hang-up when the
        // program closes its port.
    }
    ~PtyPeer()
    {
        stopReading();
        joinWriter();
        close(master_);
        close(slave_);
    }
    PtyPeer(const PtyPeer&) = delete;
    PtyPeer& operator=(const PtyPeer&) = delete;

    const std::string& slaveName() const { return slaveName_; }

    // Writes all of `bytes` to the master as fast as the terminal takes them.
    void startWriting(std::string bytes)
    {
        joinWriter();
        writerDone_ = false;
        writer_ = std::thread([this, bytes = std::move(bytes)] {
            writeAll(bytes);
            writerDone_ = true;
        });
    }
    // Writes `count` lines that `line` makes (line feed included) as fast as the
    // terminal takes them, made a chunk at a time so the peer holds no more
    // than a chunk of them.
    void startWritingLines(long count, std::function<std::string(long)> line)
    {
        joinWriter();
        writerDone_ = false;
        writer_ = std::thread([this, count, line = std::move(line)] {
            std::string chunk;
            for (long next = 0; next < count;) {
                chunk.clear();
                while (next < count && chunk.size() < std::size_t{64} * 1024)
                    chunk += line(next++);
                if (!writeAll(chunk))
                    break;
            }
            writerDone_ = true;
        });
    }

    // Writes one line that `line` makes every 1/perSecond s, one write a line,
    // as a UART delivers them, until stopPacing.
    void startPacing(double perSecond, std::function<std::string(long)> line)
    {
        joinWriter();
        writerDone_ = false;
        pacing_ = true;
        writer_ = std::thread([this, perSecond, line = std::move(line)] {
            timespec next{};
            clock_gettime(CLOCK_MONOTONIC, &next);
            pacingStart_ =
                Clock::duration(std::chrono::seconds(next.tv_sec) + std::chrono::nanoseconds(next.tv_nsec)).count();
            const long stepNs = long(1e9 / perSecond);
            for (long i = 0; pacing_; ++i) {
                if (!writeAll(line(i)))
                    break;
                paced_ = i + 1;
                next.tv_nsec += stepNs;
                while (next.tv_nsec >= 1000000000L) {
                    next.tv_nsec -= 1000000000L;
                    ++next.tv_sec;
                }
                while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr) == EINTR) { }
            }
            writerDone_ = true;
        });
    }
    void stopPacing()
    {
        pacing_ = false;
        joinWriter();
    }
    long paced() const { return paced_; }
    // When line `i` of the pacing was due: the writer sleeps to these deadlines.
    Clock::time_point pacedLineDue(long i, double perSecond) const
    {
        return Clock::time_point(Clock::duration(pacingStart_.load()))
               + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(i / perSecond));
    }

    // CPU seconds the writer thread has used: the device is not the program.
    double writerCpuSeconds()
    {
        clockid_t clock;
        timespec used{};
        if (!writer_.joinable() || pthread_getcpuclockid(writer_.native_handle(), &clock) != 0
            || clock_gettime(clock, &used) != 0)
            return 0;
        return double(used.tv_sec) + double(used.tv_nsec) * 1e-9;
    }

    // The slave's own descriptor, for a reader of the bench's own (the floors).
    int slaveFd() const { return slave_; }

    bool writerDone() const { return writerDone_; }
    void joinWriter()
    {
        if (writer_.joinable())
            writer_.join();
    }

    // Reads the master until stopped, counting the line feeds and stamping the last.
    void startReading()
    {
        reading_ = true;
        reader_ = std::thread([this] {
            char buffer[4096];
            while (reading_) {
                const ssize_t n = read(master_, buffer, sizeof buffer);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    break;
                const auto now = Clock::now();
                bytesRead_ += std::size_t(n);
                for (ssize_t i = 0; i < n; ++i) {
                    if (buffer[i] == '\n') {
                        lastLineEnd_ = now.time_since_epoch().count();
                        ++lines_;
                    }
                }
            }
        });
    }
    void stopReading()
    {
        if (!reader_.joinable())
            return;
        reading_ = false;
        // A line feed of our own through the slave wakes the blocked read.
        const char wake = '\n';
        [[maybe_unused]] const ssize_t n = write(slave_, &wake, 1);
        reader_.join();
    }
    long lines() const { return lines_; }
    std::size_t bytesRead() const { return bytesRead_; }
    Clock::time_point lastLineEnd() const { return Clock::time_point(Clock::duration(lastLineEnd_.load())); }

private:
    bool writeAll(const std::string& bytes)
    {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            done += std::size_t(n);
        }
        return true;
    }

    int master_ = -1;
    int slave_ = -1;
    std::string slaveName_;
    std::thread writer_;
    std::atomic<bool> writerDone_{true};
    std::atomic<bool> pacing_{false};
    std::atomic<long> paced_{0};
    std::atomic<Clock::rep> pacingStart_{0};  // CLOCK_MONOTONIC, as Clock is on Linux
    std::thread reader_;
    std::atomic<bool> reading_{false};
    std::atomic<long> lines_{0};
    std::atomic<std::size_t> bytesRead_{0};
    std::atomic<Clock::rep> lastLineEnd_{0};
};

}  // namespace Kelvaron::Bench
