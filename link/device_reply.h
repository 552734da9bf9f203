// SPDX-License-Identifier: MIT
// What the link makes of the device's reply lines. Pure: no port, no window.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Kelvaron {

// The device confirms a configuration with a line containing "SAVED" or
// "Configured" (case-sensitive, anywhere in the line). "NOT SAVED" is the
// device refusing, not a confirmation.
bool isSuccessReply(std::string_view line);

// The text the debug page appends for lines read in one pass: each line
// followed by a line break, without its trailing carriage returns (a device
// ending its lines with "\r\n" would otherwise show a blank line after each).
//
// A line longer than maxShownRowBytes is shown as rows of that many bytes:
// the text view lays out one paragraph in time that grows with the square of
// its length (a 1 MiB line of garbage from a device at the wrong speed froze
// the window for over a minute; rows of 4 KiB take milliseconds). The view
// wraps long lines anyway, so the rows look the same.
inline constexpr std::size_t maxShownRowBytes = 4096;
std::string debugTextOf(const std::vector<std::string>& lines);

}  // namespace Kelvaron
