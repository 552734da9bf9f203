#include "link/port_listing.h"

#include "link/port_announcement.h"

#include <QSerialPortInfo>

namespace Kelvaron {

std::vector<PortEntry> listPortEntries()
{
    std::vector<PortEntry> entries;
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts())
        entries.push_back({port.portName(), port.portName()});
    if (const auto runtimeDir = PortAnnouncement::runtimeDirectory()) {
        for (const PortAnnouncement::AnnouncedPort& port : PortAnnouncement::announcedPorts(*runtimeDir))
            entries.push_back({QString::fromStdString(port.name), QString::fromStdString(port.device)});
    }
    return entries;
}

std::vector<PortEntry> entriesNamed(const QStringList& names)
{
    std::vector<PortEntry> entries;
    for (const QString& name : names)
        entries.push_back({name, name});
    return entries;
}

}  // namespace Kelvaron
