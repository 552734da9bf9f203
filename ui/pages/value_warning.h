// SPDX-License-Identifier: MIT
// Values the device will likely refuse, or will read otherwise than they
// show, told where they are typed. Nothing is changed or blocked: SAVE stores
// what the field rules make of the text and CONFIGURE sends it.
#pragma once

#include <QString>

namespace Kelvaron {

enum class ValueCheck {
    None,
    Ipv4,           // address, mask, gateway, DNS: a dotted IPv4 address
    Port,           // plain decimal digits, 0 to 65535, as the integer rule reads the text
    Ssid,           // at most 32 bytes, as Wi-Fi allows
    WpaPassphrase,  // 8 to 63 characters, or 64 hexadecimal digits (the key itself)
};

// What is wrong with `text` for the technician to read; empty when nothing is,
// or when the box is empty (nothing entered yet; an empty passcode is an open
// network). Never quotes the text, so a masked box's warning tells no secret.
QString valueWarning(ValueCheck check, const QString& text);

}  // namespace Kelvaron
