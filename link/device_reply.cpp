// SPDX-License-Identifier: MIT
#include "link/device_reply.h"

#include <algorithm>

namespace Kelvaron {

bool isSuccessReply(std::string_view line)
{
    if (line.find("Configured") != std::string_view::npos)
        return true;
    // A device that refuses answers "NOT SAVED": that SAVED is no success.
    constexpr std::string_view refusal = "NOT ";
    for (auto at = line.find("SAVED"); at != std::string_view::npos; at = line.find("SAVED", at + 1))
        if (at < refusal.size() || line.substr(at - refusal.size(), refusal.size()) != refusal)
            return true;
    return false;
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
