// SPDX-License-Identifier: MIT
// Port texts and what the integer rule makes of them. Shared by the pure test of
// the rule and by the page tests that type them into every page's port box.
#pragma once

#include <cstdint>

namespace Kelvaron::Test {

struct IntegerCase {
    const char* typed;  // UTF-8
    std::int32_t stored;
    bool shownAsSent;  // the box, spaces aside, already reads as the number stored: no "will be sent as"
};

inline constexpr IntegerCase integerRuleCases[] = {
    {"8080", 8080, true},
    {" 8080", 8080, true},
    {"8080abc", 8080, false},
    {"abc", 0, false},
    {"", 0, true},
    {"-1", -1, true},
    {"70000", 70000, true},
    {"+5", 5, false},
    {"99999999999", 2147483647, false},
    {"-99999999999", -2147483647 - 1, false},
    {"1e3", 1, false},
    {"0x50", 0, false},
    {"\xef\xbc\x98\xef\xbc\x90", 0, false},  // full-width 80
};

}  // namespace Kelvaron::Test
