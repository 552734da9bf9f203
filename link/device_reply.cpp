// SPDX-License-Identifier: MIT
#include "link/device_reply.h"

#include <algorithm>

namespace Kelvaron {

bool isSuccessReply(std::string_view line)
{
    return line.find("SAVED") != std::string_view::npos || line.find("Configured") != std::string_view::npos;
}

std::string debugTextOf(const std::vector<std::string>& lines)
{
    std::string text;
    for (std::string_view line : lines) {
        while (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        do {
            text += line.substr(0, maxShownRowBytes);
            text += '\n';
            line.remove_prefix(std::min(line.size(), maxShownRowBytes));
        } while (!line.empty());
    }
    return text;
}

}  // namespace Kelvaron
