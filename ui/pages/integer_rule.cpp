// SPDX-License-Identifier: MIT
#include "ui/pages/integer_rule.h"

#include <limits>
#include <string>

namespace Kelvaron {

namespace {

// White space as isspace() knows it in the C locale.
bool isCSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// ASCII digits only, whatever the locale; the bytes of other scripts' digits end the number.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::int32_t integerRule(std::string_view text)
{
    // Held in 64 bits so that maxValue + 1 and the unclamped value do not overflow.
    constexpr std::int64_t maxValue = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t minValue = std::numeric_limits<std::int32_t>::min();

    std::size_t i = 0;
    while (i < text.size() && isCSpace(text[i]))
        ++i;
    bool negative = false;
    // One sign at most, directly before the digits: "+-5" and "- 5" both give 0.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulate the magnitude, stopping once it is past the limit: further
    // digits can only keep it there.
    std::int64_t magnitude = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        // The magnitude therefore never passes 2147483648 * 10 + 9, however long the text.
        if (magnitude <= maxValue + 1)
            magnitude = magnitude * 10 + (text[i] - '0');
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > maxValue)
        return static_cast<std::int32_t>(maxValue);
    if (value < minValue)
        return static_cast<std::int32_t>(minValue);
    return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> plainWholeNumber(std::string_view text)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && isCSpace(text[first]))
        ++first;
    while (last > first && isCSpace(text[last - 1]))
        --last;
    const std::int32_t value = integerRule(text);
    // Writing the number back exposes whatever the reading dropped or clamped: " 80 " passes,
    // while "080", "80x", "-0" and "2147483648" do not. Empty or blank text fails too, as it
    // differs from "0".
    if (text.substr(first, last - first) != std::to_string(value))
        return std::nullopt;
    return value;
}

}  // namespace Kelvaron
