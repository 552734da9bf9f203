// SPDX-License-Identifier: MIT
// What each control of the settings pages stands for, by its name (the same on
// every page that has it): the name a screen reader says, and the check of the
// value typed into it. Pictures and labels have none; labels say their text.
#pragma once

#include "ui/pages/value_warning.h"

#include <cstring>

namespace Kelvaron {

struct FieldMeaning {
    const char* control;
    const char* accessibleName;
    ValueCheck check = ValueCheck::None;
};

inline constexpr FieldMeaning fieldMeanings[] = {
    {"back", "Back"},
    {"ipAddress", "IP address", ValueCheck::Ipv4},
    {"subnetmask", "Subnet mask", ValueCheck::Ipv4},
    {"defaultgateway", "Default gateway", ValueCheck::Ipv4},
    {"dns", "DNS server", ValueCheck::Ipv4},
    {"port", "Port", ValueCheck::Port},
    {"endPoint", "Endpoint"},
    {"ssid", "Wi-Fi SSID", ValueCheck::Ssid},
    {"password", "Passcode", ValueCheck::WpaPassphrase},
    {"dhcpSwitch", "DHCP"},
    {"gatewayAddress", "LoRa gateway address"},
    {"channel", "Channel"},
    {"dBm", "Transmit power in dBm"},
    {"airRate", "Air rate"},
    {"baudRate", "Baud rate"},
    {"dataFrameUpdown", "Data bits"},
    {"parityCombo", "Parity"},
    {"stopBitCombo", "Stop bits"},
    {"saveDataBtn", "Save"},
};

inline const FieldMeaning* fieldMeaning(const char* control)
{
    for (const FieldMeaning& meaning : fieldMeanings) {
        if (std::strcmp(meaning.control, control) == 0)
            return &meaning;
    }
    return nullptr;
}

}  // namespace Kelvaron
