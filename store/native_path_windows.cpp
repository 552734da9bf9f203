// SPDX-License-Identifier: MIT
#include "store/native_path.h"

#include <windows.h>

namespace Kelvaron {

// Turns the UTF-8 bytes into a wide path: one call measures, a second fills a buffer of that size.
std::filesystem::path nativePath(const std::string& path)
{
    if (path.empty())
        return {};
    // The explicit length counts no terminating zero: "Tëst" is 5 bytes, size 4.
    const int size = MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
    if (size <= 0)
        return std::filesystem::path(path);  // not UTF-8: the system's own reading
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), wide.data(), size);
    return std::filesystem::path(wide);
}

}  // namespace Kelvaron
