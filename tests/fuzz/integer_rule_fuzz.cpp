// SPDX-License-Identifier: MIT
// The integer rule of the port boxes against the C library: strtol in the C
// locale, clamped to the int32 range.
#include "fuzz_check.h"

#include "ui/pages/integer_rule.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(bytes), size);  // strtol stops at a zero byte too
    errno = 0;
    const long wide = std::strtol(text.c_str(), nullptr, 10);
    const long clamped = std::clamp<long>(wide, INT32_MIN, INT32_MAX);
    const std::int32_t rule = Kelvaron::integerRule(text);
    FUZZ_CHECK(rule == clamped, "integerRule gave " + std::to_string(rule) + ", strtol " + std::to_string(wide)
                                    + " for \"" + text.substr(0, 200) + "\"");
    return 0;
}
