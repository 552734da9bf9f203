// SPDX-License-Identifier: MIT
#include "link/port_listing.h"

#include "link/port_announcement_format.h"
#include "link/port_announcement_reader.h"

#include <QSerialPortInfo>

namespace Kelvaron {

namespace {

// "FT232R USB UART (FTDI)": which adapter it is, when the system knows.
QString aboutAdapter(const QSerialPortInfo& port)
{
    // With a maker but no description the maker stands alone; with neither the result is empty.
    // Brackets appear only when both are known.
    QString maker = port.manufacturer();
    if (port.description().isEmpty())
        return maker;
    return maker.isEmpty() ? port.description() : QString("%1 (%2)").arg(port.description(), maker);
}

}  // namespace

std::vector<PortEntry> listPortEntries()
{
    std::vector<PortEntry> entries;
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts())
        entries.push_back({port.portName(), port.portName(), aboutAdapter(port)});
    // Without a runtime directory the list holds just the system's ports.
    if (const auto runtimeDir = PortAnnouncement::runtimeDirectory()) {
        for (const PortAnnouncement::AnnouncedPort& port : PortAnnouncement::announcedPorts(*runtimeDir)) {
            const QString device = QString::fromStdString(port.device);
            // Here label and portName differ: simulator-1234 is shown while /dev/pts/3 is opened,
            // so callers must open portName and not the label.
            entries.push_back({QString::fromStdString(port.name), device, "The device simulator on " + device});
        }
    }
    return entries;
}

}  // namespace Kelvaron
