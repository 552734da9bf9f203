// SPDX-License-Identifier: MIT
// The baud rates offered by the LoRa and RS232 pages, "9600" chosen at start.
#pragma once

namespace Kelvaron {

inline constexpr const char* baudRateItems[] = {"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"};
inline constexpr int baudRateInitialIndex = 3;

}  // namespace Kelvaron
