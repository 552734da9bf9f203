// SPDX-License-Identifier: MIT
// Hands one line to a serial port's descriptor under one deadline for the
// whole line, and discards what the kernel still queues for output after a
// time-out. Qt-free: QSerialPort's own write buffer cannot be emptied without
// also flushing the kernel, which on a pseudo-terminal throws away lines the
// far end has not read yet although they were written whole.
#pragma once

#include "link/line_write.h"

#include <chrono>
#include <cstddef>
#include <string_view>

namespace Kelvaron {

// `fd` is non-blocking (QSerialPort opens it so). Waits for room as long as
// the deadline allows; never writes a byte after it. The error is an errno;
// nothing is discarded here (discardQueuedOutput does that).
LineWrite writeLine(int fd, std::string_view bytes, std::chrono::steady_clock::time_point deadline);

// Throws away what the kernel still holds for output on `fd` and returns how
// many bytes that was. Only a queue the kernel reports is flushed (a serial
// port's): a pseudo-terminal reports none, because what it took already sits
// in the far end's input, where a whole line must not be cut off.
std::size_t discardQueuedOutput(int fd);

}  // namespace Kelvaron
