// SPDX-License-Identifier: MIT
#include "link/line_splitter.h"

namespace Kelvaron {

// Cuts received bytes into lines, carrying an unfinished line in pending_ from one call to the
// next.
std::vector<std::string> LineSplitter::feed(std::string_view bytes)
{
    std::vector<std::string> lines;
    for (const char ch : bytes) {
        if (ch == '\n' || pending_.size() == maxLineBytes) {
            lines.push_back(std::move(pending_));
            // A moved-from string has unspecified content, so it is emptied before reuse.
            pending_.clear();
            if (ch == '\n')
                continue;
        }
        pending_ += static_cast<unsigned char>(ch) > 0x7F ? '?' : ch;
    }
    return lines;
}

}  // namespace Kelvaron
