// SPDX-License-Identifier: MIT
#include "core/configure_refusal.h"

#include <QStringList>

#include <algorithm>

namespace Kelvaron {

namespace {

struct SharedReason {
    QStringList interfaces;
    QString reason;
};

}  // namespace

std::string notSentLine(const std::vector<RecordProblem>& failed)
{
    std::string line = "Configuration not sent: ";
    for (std::size_t i = 0; i < failed.size(); ++i)
        line += (i > 0 ? ", " : "") + failed[i].interfaceName;
    return line + "\n";
}

QString notSentDetails(const std::vector<RecordProblem>& failed, PortReady port)
{
    std::vector<SharedReason> entries;
    for (const RecordProblem& problem : failed) {
        const QString reason = QString::fromStdString(problem.reason);
        const QString name = QString::fromStdString(problem.interfaceName);
        auto same = std::find_if(entries.begin(), entries.end(),
                                 [&](const SharedReason& entry) { return entry.reason == reason; });
        if (same == entries.end())
            entries.push_back({{name}, reason});
        else
            same->interfaces << name;
    }
    QStringList lines{"Some stored settings could not be read:"};
    for (const SharedReason& entry : entries)
        lines << "- " + entry.interfaces.join(", ") + ": " + entry.reason;
    if (port == PortReady::NoneOpen)
        lines << "No port is selected either: select the device's port in the list at the bottom left.";
    return lines.join("\n\n");
}

}  // namespace Kelvaron
