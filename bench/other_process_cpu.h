// SPDX-License-Identifier: MIT
// The CPU time of other processes the figures count with the program's: the X
// server drawing what the program asks for, and the peers on the same screen
// (xterm). Read from the scheduler's own count of each thread
// (/proc/PID/task/TID/schedstat, nanoseconds), far finer than the clock ticks
// of /proc/PID/stat.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <sys/types.h>

namespace Kelvaron::Bench {

// CPU seconds every live thread of `pid` has run so far; 0 when it is gone.
inline double processCpuSeconds(pid_t pid)
{
    if (pid <= 0)
        return 0;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (!dir)
        return 0;
    double seconds = 0;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        if (FILE* stat = std::fopen((tasks + "/" + entry->d_name + "/schedstat").c_str(), "r")) {
            unsigned long long ranNs = 0;
            if (std::fscanf(stat, "%llu", &ranNs) == 1)
                seconds += double(ranNs) * 1e-9;
            std::fclose(stat);
        }
    }
    closedir(dir);
    return seconds;
}

// The X server of this run, when bench/run started one for the part
// (KELVARON_BENCH_X_SERVER_PID); 0 on the offscreen platform.
inline pid_t xServerPid()
{
    const char* pid = std::getenv("KELVARON_BENCH_X_SERVER_PID");
    return pid ? pid_t(std::atol(pid)) : 0;
}

inline double xServerCpuSeconds() { return processCpuSeconds(xServerPid()); }

// The first child of `parent` found in /proc, or 0.
inline pid_t childOf(pid_t parent)
{
    const std::string list = "/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children";
    pid_t child = 0;
    if (FILE* children = std::fopen(list.c_str(), "r")) {
        long pid = 0;
        if (std::fscanf(children, "%ld", &pid) == 1)
            child = pid_t(pid);
        std::fclose(children);
    }
    return child;
}

}  // namespace Kelvaron::Bench
