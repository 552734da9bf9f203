// SPDX-License-Identifier: MIT
// The reading of a port (or any whole number) typed as text. No Qt, so a fuzzer
// can hold it against the C library.
#pragma once

#include <cstdint>
#include <string_view>

namespace Kelvaron {

// The leading decimal integer of `text` as strtol(text, nullptr, 10) reads it in
// the C locale: leading white space skipped, an optional '+' or '-', then digits
// up to the first other character; 0 when no digit follows. A value beyond the
// int32 range becomes the nearest limit. No range check beyond that.
std::int32_t integerRule(std::string_view text);

}  // namespace Kelvaron
