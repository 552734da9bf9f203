#include "ui/window/route.h"

namespace Kelvaron {

std::string _from = "RS232";
std::string _to = "WIFI";

}  // namespace Kelvaron
