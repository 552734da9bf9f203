// SPDX-License-Identifier: MIT
// A path as the program holds it (the bytes of its arguments: UTF-8 on
// Windows, where the manifest makes them so) as the file system names it.
// Windows' narrow file calls and std::filesystem would read those bytes in
// another code page: "Tëst" would name another folder.
#pragma once

#include <filesystem>
#include <string>

namespace Kelvaron {

std::filesystem::path nativePath(const std::string& path);

}  // namespace Kelvaron
