// SPDX-License-Identifier: MIT
#include "ui/window/route.h"

namespace Kelvaron {

std::string _from = startSource;
std::string _to = startDestination;

}  // namespace Kelvaron
