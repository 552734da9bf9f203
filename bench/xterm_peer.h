// SPDX-License-Identifier: MIT
// The terminal floor of the line's pace: xterm running `cat` on a pseudo-
// terminal fed like the program's, on the same X server, as a technician
// would watch the device without the tool. Its CPU is xterm's, cat's and the X
// server's over the same wall time.
#pragma once

#include "bench/other_process_cpu.h"
#include "bench/pty_peer.h"

#include <chrono>
#include <csignal>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace Kelvaron::Bench {

class XtermPeer {
public:
    // `columns` by `rows` characters, its left edge at `x` on the screen.
    XtermPeer(PtyPeer& peer, int columns, int rows, int x)
    {
        const std::string geometry =
            std::to_string(columns) + "x" + std::to_string(rows) + "+" + std::to_string(x) + "+0";
        const std::string& slave = peer.slaveName();
        const char* argv[] = {"xterm", "-geometry", geometry.c_str(), "-e", "cat", slave.c_str(), nullptr};
        if (posix_spawnp(&xterm_, "xterm", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
            xterm_ = 0;
            return;
        }
        for (int tries = 0; tries < 100 && !cat_; ++tries) {  // cat runs once xterm has its terminal
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            cat_ = childOf(xterm_);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));  // mapped and drawn once
    }
    ~XtermPeer()
    {
        if (xterm_ > 0) {
            kill(xterm_, SIGTERM);
            waitpid(xterm_, nullptr, 0);
        }
    }
    XtermPeer(const XtermPeer&) = delete;
    XtermPeer& operator=(const XtermPeer&) = delete;

    bool running() const { return xterm_ > 0 && cat_ > 0; }
    double cpuSeconds() const { return processCpuSeconds(xterm_) + processCpuSeconds(cat_); }

private:
    pid_t xterm_ = 0;
    pid_t cat_ = 0;
};

}  // namespace Kelvaron::Bench
