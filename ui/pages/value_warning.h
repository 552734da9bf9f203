// SPDX-License-Identifier: MIT
// Values the device will likely refuse, told where they are typed. Nothing is
// changed or blocked: SAVE stores the text as typed and CONFIGURE sends it.
#pragma once

#include <QString>

namespace Kelvaron {

enum class ValueCheck {
    None,
    Ipv4,  // address, mask, gateway, DNS: a dotted IPv4 address
    Port,  // 0 to 65535, as the integer rule reads the text
};

// What is wrong with `text` for the technician to read; empty when nothing is,
// or when the box is empty (nothing entered yet).
QString valueWarning(ValueCheck check, const QString& text);

}  // namespace Kelvaron
