// SPDX-License-Identifier: MIT
// Why CONFIGURE sent nothing although it was pressed: records that could not
// be read (a half-read configuration is never sent), and whether a port is
// open. The diagnostic line and the error report's informative text.
#pragma once

#include "document/device_config.h"

#include <QString>

#include <string>
#include <vector>

namespace Kelvaron {

enum class PortReady { Open, NoneOpen };

// "Configuration not sent: Wi-Fi, Ethernet in\n": the interfaces in load order.
std::string notSentLine(const std::vector<RecordProblem>& failed);

// Each interface that could not be read, with why and what to do; interfaces
// that failed for the same reason share one entry. Without an open port it
// ends by saying so, because the notice beside the port list is over long
// before the technician has read the report.
QString notSentDetails(const std::vector<RecordProblem>& failed, PortReady port);

}  // namespace Kelvaron
