// SPDX-License-Identifier: MIT
// What the whole process uses: CPU time of all its threads (Qt's pooled
// raster threads included) and resident memory.
#pragma once

#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace Kelvaron::Bench {

// User and system CPU seconds of every thread of the process so far.
inline double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// Resident memory now, in bytes (/proc/self/statm).
inline double residentBytes()
{
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE));
}

}  // namespace Kelvaron::Bench
