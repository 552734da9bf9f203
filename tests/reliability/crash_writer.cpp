// SPDX-License-Identifier: MIT
// The process that the crash test kills: saves all five records in a loop, the
// records of counter first, first + 1, ..., in the working directory's
// settings.db. After each completed round it writes one byte to descriptor 3,
// so the test knows which counters were saved in full.
#include "counter_record.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

template <class Record>
bool saveCounter(int n)
{
    return Kelvaron::Test::RecordKind<Record>::save("settings.db", Kelvaron::Test::counterRecord<Record>(n));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: store_crash_writer <first counter>\n");
        return 2;
    }
    for (int n = std::atoi(argv[1]);; ++n) {
        bool ok = true;
        Kelvaron::Test::forEachKind([&](auto record) { ok = ok && saveCounter<decltype(record)>(n); });
        if (!ok) {
            std::fprintf(stderr, "a save of counter %d failed\n", n);
            return 1;
        }
        const char done = '.';
        if (::write(3, &done, 1) != 1)
            return 1;
    }
}
