// What the link makes of the device's reply lines. Pure: no port, no window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Kelvaron {

// The device confirms a configuration with a line containing "SAVED" or
// "Configured" (case-sensitive, anywhere in the line).
bool isSuccessReply(std::string_view line);

// The text the debug page appends for lines read in one pass: each line
// followed by a line break, without its trailing carriage returns (a device
// ending its lines with "\r\n" would otherwise show a blank line after each).
std::string debugTextOf(const std::vector<std::string>& lines);

}  // namespace Kelvaron
