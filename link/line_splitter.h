// SPDX-License-Identifier: MIT
// Splits the byte stream from the device into reply lines. Pure: no port.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Kelvaron {

// A line is the bytes before a line feed ("\n"); a carriage return before it
// stays part of the line. Bytes above 0x7F read as '?'. Bytes after the last
// line feed wait in pending() until their line feed arrives.
//
// Protective bound: a device that never sends a line feed would grow the
// pending bytes without end. When a byte other than a line feed arrives while
// maxLineBytes (1 MiB) are pending, the pending bytes are handed out as a line
// as they stand and that byte starts a new line. No line is longer than 1 MiB.
class LineSplitter {
public:
    static constexpr std::size_t maxLineBytes = std::size_t{1} << 20;

    // Takes the next received bytes; returns every line they complete, in order.
    std::vector<std::string> feed(std::string_view bytes);

    const std::string& pending() const { return pending_; }
    void clear() { pending_.clear(); }

private:
    std::string pending_;
};

}  // namespace Kelvaron
