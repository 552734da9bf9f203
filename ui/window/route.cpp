// SPDX-License-Identifier: MIT
#include "ui/window/route.h"

namespace Kelvaron {

std::string _from = routeValue(startSource);
std::string _to = routeValue(startDestination);

}  // namespace Kelvaron
