// SPDX-License-Identifier: MIT
// Splits the byte stream from the device into reply lines. Pure: no port.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Kelvaron {

// A line ends with a line feed, a carriage return and a line feed, or a
// carriage return alone; the line end is no part of the line. A line is
// handed out as it is shown and judged, so the debug page and the verdict
// read the same text: bytes above 0x7F read as '?', and a control byte reads
// visibly as a backslash escape (NUL as "\0", a tab as "\t", any other as
// "\x" and two hex digits, "\x1B"). Bytes after the last line end wait in
// pending() until their line end arrives.
//
// Protective bound: a device that never ends a line would grow the pending
// text without end. When a byte that is no line end arrives and its text no
// longer fits into maxLineBytes (1 MiB), the pending text is handed out as a
// line as it stands and that byte starts a new line. No line is longer than
// 1 MiB.
class LineSplitter {
public:
    static constexpr std::size_t maxLineBytes = std::size_t{1} << 20;

    // Takes the next received bytes; returns every line they complete, in order.
    std::vector<std::string> feed(std::string_view bytes);

    const std::string& pending() const { return pending_; }
    void clear()
    {
        pending_.clear();
        afterCarriageReturn_ = false;
    }

private:
    std::string pending_;
    bool afterCarriageReturn_ = false;  // a line feed now only completes that line end
};

// How a received byte reads in a line (above).
std::string visibleByte(char byte);

}  // namespace Kelvaron
