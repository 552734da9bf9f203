// SPDX-License-Identifier: MIT
#include "link/port_listing.h"

#include "link/port_announcement_format.h"
#include "link/port_announcement_reader.h"

#include <QSerialPortInfo>

namespace Kelvaron {

namespace {

// "FT232R USB UART (FTDI), serial number A50285BI": which adapter it is, as
// far as the system knows.
QString aboutAdapter(const QSerialPortInfo& port)
{
    const QString maker = port.manufacturer();
    QString about = port.description();
    // With no description the maker stands alone, without brackets; with neither, the text stays
    // empty.
    if (!maker.isEmpty())
        about = about.isEmpty() ? maker : QString("%1 (%2)").arg(about, maker);
    // Still empty here when the system gave neither description nor maker, so the serial number
    // then starts the text with a capital and no comma.
    if (!port.serialNumber().isEmpty())
        about += (about.isEmpty() ? QString("Serial number ") : QString(", serial number ")) + port.serialNumber();
    return about;
}

}  // namespace

std::vector<PortEntry> listPortEntries()
{
    std::vector<PortEntry> entries;
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts())
        entries.push_back({port.portName(), port.portName(), aboutAdapter(port)});
    // Without a runtime directory there are no announcements to read, and the list holds the
    // system's ports alone.
    if (const auto runtimeDir = PortAnnouncement::runtimeDirectory()) {
        for (const PortAnnouncement::AnnouncedPort& port : PortAnnouncement::announcedPorts(*runtimeDir)) {
            const QString device = QString::fromStdString(port.device);
            // Unlike a system port, the label is not what gets opened: the entry shows the
            // announcement's name and opens the terminal behind it.
            entries.push_back({QString::fromStdString(port.name), device, "The device simulator on " + device});
        }
    }
    return entries;
}

}  // namespace Kelvaron
