// SPDX-License-Identifier: MIT
// Port texts and what the integer rule makes of them. Shared by the pure test of
// the rule and by the page tests that type them into every page's port box.
#pragma once

#include <cstdint>

namespace Kelvaron::Test {

struct IntegerCase {
    const char* typed;
    std::int32_t stored;
};

inline constexpr IntegerCase integerRuleCases[] = {
    {"8080", 8080},
    {" 8080", 8080},
    {"8080abc", 8080},
    {"abc", 0},
    {"", 0},
    {"-1", -1},
    {"70000", 70000},
    {"+5", 5},
    {"99999999999", 2147483647},
    {"-99999999999", -2147483647 - 1},
};

}  // namespace Kelvaron::Test
