// SPDX-License-Identifier: MIT
// The route of the configuration: the source and destination interfaces.
// Chosen on the home page, read by the configure command; not stored, so
// every start begins with RS232 to Wi-Fi.
#pragma once

#include <string>

namespace Kelvaron {

// The route every start begins with.
inline constexpr const char* startSource = "RS232";
inline constexpr const char* startDestination = "WIFI";

extern std::string _from;  // "RS232" or "ETHERNET"
extern std::string _to;    // "ETHERNET", "WIFI" or "LORA"

}  // namespace Kelvaron
