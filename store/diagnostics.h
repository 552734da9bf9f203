// SPDX-License-Identifier: MIT
// Diagnostic lines of the store, the document builder, the pages and the link:
// written whole and flushed at once, so that lines from the two streams keep
// their order when both go to one file.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Kelvaron {

inline void writeDiagnostic(std::FILE* stream, std::initializer_list<std::string_view> parts)
{
    std::string line;
    for (std::string_view part : parts)
        line += part;
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fflush(stream);
}

}  // namespace Kelvaron
