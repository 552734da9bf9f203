// SPDX-License-Identifier: MIT
// The route of the configuration: the source and destination interfaces.
// Chosen on the home page, read by the configure command; not stored, so
// every start begins with RS232 to Wi-Fi.
#pragma once

#include <string>

namespace Kelvaron {

// The gateway's interfaces as the home page shows them: two sources below
// the box, three destinations above it.
enum class Interface { Rs232, EthernetIn, EthernetOut, WiFi, Lora };

// How the configuration names an interface as an end of its route.
constexpr const char* routeValue(Interface end)
{
    switch (end) {
    case Interface::Rs232:
        return "RS232";
    case Interface::EthernetIn:
    case Interface::EthernetOut:
        return "ETHERNET";
    case Interface::WiFi:
        return "WIFI";
    case Interface::Lora:
        return "LORA";
    }
    return "";
}

// The route every start begins with.
inline constexpr Interface startSource = Interface::Rs232;
inline constexpr Interface startDestination = Interface::WiFi;

extern std::string _from;  // "RS232" or "ETHERNET"
extern std::string _to;    // "ETHERNET", "WIFI" or "LORA"

}  // namespace Kelvaron
