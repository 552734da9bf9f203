// SPDX-License-Identifier: MIT
// The port list on Windows: the COM ports the system's serial drivers have
// registered under HKEY_LOCAL_MACHINE\HARDWARE\DEVICEMAP\SERIALCOMM (values
// such as \Device\Serial0 = COM1), in natural order. No simulators are
// announced on Windows.
#include "link/natural_order.h"
#include "link/port_listing.h"

#include <windows.h>

#include <array>
#include <memory>
#include <type_traits>

namespace Kelvaron {

namespace {

struct KeyCloser {
    void operator()(HKEY key) const { ::RegCloseKey(key); }
};

QStringList registeredPortNames()
{
    HKEY opened = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_QUERY_VALUE, &opened)
        != ERROR_SUCCESS)
        return {};  // no serial driver has registered a port
    const std::unique_ptr<std::remove_pointer_t<HKEY>, KeyCloser> key(opened);
    QStringList names;
    for (DWORD index = 0;; ++index) {
        std::array<wchar_t, 256> valueName{};
        std::array<wchar_t, 256> data{};
        DWORD nameLength = static_cast<DWORD>(valueName.size());
        DWORD dataSize = static_cast<DWORD>(sizeof(wchar_t) * (data.size() - 1));
        DWORD type = 0;
        const LSTATUS status = ::RegEnumValueW(key.get(), index, valueName.data(), &nameLength, nullptr, &type,
                                               reinterpret_cast<BYTE*>(data.data()), &dataSize);
        if (status == ERROR_NO_MORE_ITEMS)
            break;
        if (status != ERROR_SUCCESS || type != REG_SZ)
            continue;  // a value too long for a port name is none
        const QString name = QString::fromWCharArray(data.data()).trimmed();
        if (!name.isEmpty() && !names.contains(name))
            names.push_back(name);
    }
    return names;
}

}  // namespace

std::vector<PortEntry> listPortEntries() { return entriesNamed(inNaturalOrder(registeredPortNames())); }

}  // namespace Kelvaron
