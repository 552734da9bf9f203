// SPDX-License-Identifier: MIT
#include "link/line_splitter.h"

namespace Kelvaron {

// Turns received bytes into printable ASCII lines. The unfinished line and a flag for a last
// carriage return outlive each feed() call, so a line or a CR LF pair may arrive split.
std::string visibleByte(char byte)
{
    const auto value = static_cast<unsigned char>(byte);
    if (value > 0x7F)
        return "?";
    if (value == 0)
        return "\\0";
    if (value == '\t')
        return "\\t";
    if (value < 0x20 || value == 0x7F) {
        constexpr const char* hex = "0123456789ABCDEF";
        return {'\\', 'x', hex[value >> 4], hex[value & 0xF]};
    }
    return std::string(1, byte);
}

std::vector<std::string> LineSplitter::feed(std::string_view bytes)
{
    std::vector<std::string> lines;
    for (const char ch : bytes) {
        // Must be worked out before the next statement overwrites the flag.
        const bool lineFeedOfCrLf = ch == '\n' && afterCarriageReturn_;
        afterCarriageReturn_ = ch == '\r';
        if (lineFeedOfCrLf)
            continue;
        if (ch == '\n' || ch == '\r') {
            lines.push_back(std::move(pending_));
            pending_.clear();
            continue;
        }
        const std::string shown = visibleByte(ch);
        // Counts the whole escape, so the four characters of "\x1B" never split across two lines.
        if (pending_.size() + shown.size() > maxLineBytes) {
            lines.push_back(std::move(pending_));
            pending_.clear();
        }
        pending_ += shown;
    }
    return lines;
}

}  // namespace Kelvaron
