// SPDX-License-Identifier: MIT
// What became of one line handed to a serial port under one deadline.
#pragma once

#include <cstddef>

namespace Kelvaron {

struct LineWrite {
    std::size_t handed = 0;     // bytes the port took, from the start of the line
    bool whole = false;         // every byte taken before the deadline
    int error = 0;              // the system's code of a failed write; 0 for a time-out or a whole line
    std::size_t discarded = 0;  // bytes still queued for output after a cut, thrown away
};

}  // namespace Kelvaron
