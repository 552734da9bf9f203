// SPDX-License-Identifier: MIT
// What the port list offers: on Linux the system's serial ports by name, then
// the simulators announced in the user's runtime directory
// (port_listing.cpp); on Windows the registered COM ports
// (port_listing_windows.cpp).
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace Kelvaron {

struct PortEntry {
    QString label;     // what the list shows: "ttyUSB0", "simulator-1234"
    QString portName;  // what is opened: "ttyUSB0", "/dev/pts/3"
    QString about;     // the entry's tooltip: the adapter, or the simulator's terminal
    bool operator==(const PortEntry&) const = default;
};

// Linux: the system's ports in the order it gives them, then the live
// simulators. Windows: the COM ports in natural order (COM2 before COM10).
std::vector<PortEntry> listPortEntries();

// Entries that show the name they open.
inline std::vector<PortEntry> entriesNamed(const QStringList& names)
{
    std::vector<PortEntry> entries;
    for (const QString& name : names)
        entries.push_back({name, name, {}});
    return entries;
}

}  // namespace Kelvaron
