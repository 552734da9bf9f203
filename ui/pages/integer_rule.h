// SPDX-License-Identifier: MIT
// The reading of a port (or any whole number) typed as text. No Qt, so a fuzzer
// can hold it against the C library.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Kelvaron {

// The leading decimal integer of `text` as strtol(text, nullptr, 10) reads it in
// the C locale: leading white space skipped, an optional '+' or '-', then digits
// up to the first other character; 0 when no digit follows. A value beyond the
// int32 range becomes the nearest limit. No range check beyond that.
std::int32_t integerRule(std::string_view text);

// The number `text` holds when, C white space around it aside, it reads as
// exactly what integerRule makes of it: plain decimal digits with an optional
// '-'. Letters after the digits, an exponent, hexadecimal, non-ASCII digits,
// a '+', leading zeros or a value beyond 32 bits show one thing and give
// another: no value then.
std::optional<std::int32_t> plainWholeNumber(std::string_view text);

}  // namespace Kelvaron
