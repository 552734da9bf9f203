// SPDX-License-Identifier: MIT
// What the port list offers: the system's serial ports by name, then the
// simulators announced in the user's runtime directory.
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

// The system's ports in the order it gives them, then the live simulators.
std::vector<PortEntry> listPortEntries();

// Entries that show the name they open.
std::vector<PortEntry> entriesNamed(const QStringList& names);

}  // namespace Kelvaron
