// SPDX-License-Identifier: MIT
#include "store/native_path.h"

namespace Kelvaron {

// The bytes are the name, whatever they encode.
std::filesystem::path nativePath(const std::string& path) { return std::filesystem::path(path); }

}  // namespace Kelvaron
