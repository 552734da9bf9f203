// SPDX-License-Identifier: MIT
#include "provision/provision_run.h"

#include "core/configure_command.h"
#include "core/configure_refusal.h"
#include "document/device_config.h"
#include "link/port_listing.h"
#include "provision/platform.h"
#include "provision/port_run.h"
#include "provision/port_threads.h"
#include "provision/result_output.h"
#include "store/diagnostics.h"
#include "store/settings_file.h"
#include "store/settings_store.h"

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace Kelvaron::Provision {

namespace {

// Each port's lock file is synced to disk at its opening. Where the lock
// directory is on a disk, syncs that wait at once share a journal commit:
// 64 ports were opened in about a third less time on 16 threads than on 8.
// On a tmpfs the syncs cost next to nothing and fewer threads would do.
constexpr std::size_t portThreadCount = 16;

struct Target {
    QString label;
    QString portName;
};

// Names of one device (its path and links to it, as under /dev/serial/by-id)
// are one target, configured once, its row naming each.
std::vector<Target> oneForEachDevice(std::vector<Target> targets)
{
    std::vector<Target> merged;
    std::vector<std::optional<std::uint64_t>> devices;
    for (Target& target : targets) {
        const std::optional<std::uint64_t> device = deviceNumberOf(target.portName);
        const auto same = device ? std::find(devices.begin(), devices.end(), device) : devices.end();
        if (same == devices.end()) {
            merged.push_back(std::move(target));
            devices.push_back(device);
            continue;
        }
        merged[static_cast<std::size_t>(same - devices.begin())].label += ", " + target.label;
    }
    return merged;
}

std::vector<Target> targetsOf(const Options& options)
{
    std::vector<Target> targets;
    if (options.all) {
        for (const PortEntry& entry : listPortEntries())
            targets.push_back({entry.label, entry.portName});
    }
    for (const QString& port : options.ports) {
        const bool listed =
            std::any_of(targets.begin(), targets.end(), [&](const Target& target) { return target.portName == port; });
        if (!listed)
            targets.push_back({port, port});
    }
    return oneForEachDevice(std::move(targets));
}

void complain(const std::string& text) { writeDiagnostic(stderr, {"kelvaron-provision: ", text, "\n"}); }

}  // namespace

int provision(const Options& options)
{
    // The store reads an absent table as its start values: a mistyped --db,
    // or one naming a device or another program's file, must not send those
    // to every device.
    switch (settingsFileKind(options.database)) {
    case SettingsFileKind::Missing:
        complain("no settings database at " + options.database
                 + ": save the settings in the window first, or name the file with --db");
        return usageOrNotRead;
    case SettingsFileKind::NotRegular:
        complain(options.database + " is not a regular file: name the settings file the window saves with --db");
        return usageOrNotRead;
    case SettingsFileKind::NoTable:
        complain(options.database + " holds no settings of Kelvaron Config (none of its five tables)"
                 + ": name the settings file the window saves with --db");
        return usageOrNotRead;
    case SettingsFileKind::Settings:
        break;
    }
    // The window's loads, with its diagnostics, and its refusal: a record that
    // could not be read is never sent, to any device.
    const LoadedRecords loaded = loadDeviceRecordsReported(options.database);
    if (!loaded.failed.empty()) {
        writeDiagnostic(stderr, {notSentLine(loaded.failed)});
        writeDiagnostic(stderr, {notSentDetails(loaded.failed, PortReady::Open).toStdString(), "\n"});
        return usageOrNotRead;
    }
    const std::vector<Target> targets = targetsOf(options);
    if (targets.empty()) {
        complain("no serial port found");
        return someNotSaved;
    }
    const ConfigureLine line = configureLine(loaded.records, options.from, options.to);

    QStringList labels;
    for (const Target& target : targets)
        labels << target.label;
    ResultOutput output(stdout, options.json ? Format::Json : Format::Table, standardOutputIsTerminal(), labels);
    output.begin();
    if (!output.writeProblem().empty()) {
        complain("the report cannot be written to standard output (" + output.writeProblem() + "): nothing was sent");
        return reportNotWritten;
    }

    std::atomic<bool> stopping = false;
    int stopStatus = 0;
    onStopRequest(QCoreApplication::instance(), [&](int status) {
        if (stopping.exchange(true))
            return;
        stopStatus = status;
        QCoreApplication::exit(status);
    });
    std::vector<std::unique_ptr<PortRun>> runs;
    for (const Target& target : targets)
        runs.push_back(std::make_unique<PortRun>(target.label, target.portName, options.answerTime));
    QStringList notFinished = labels;
    for (const auto& run : runs) {
        run->setStopFlag(stopping);
        QObject::connect(run.get(), &PortRun::finished, [&](const PortResult& result) {
            if (!result.reason.isEmpty()) {
                output.hideProgress();
                complain(result.port.toStdString() + ": " + result.reason.toStdString());
            }
            output.add(result);
            notFinished.removeOne(result.port);
            if (output.tally().done == output.tally().ports)
                QCoreApplication::exit(0);
        });
    }
    PortThreads portThreads(std::min<std::size_t>(runs.size(), portThreadCount));
    for (const auto& run : runs)
        run->start(line.wire, line.mask, portThreads.next());
    if (output.tally().done < output.tally().ports)
        QCoreApplication::exec();
    if (stopping) {
        // The lines going out finish or reach their deadline; the ports
        // that ended meanwhile get their rows.
        portThreads.drain();
        QCoreApplication::processEvents();
        output.endStopped(notFinished);
    } else {
        output.end();
    }
    if (!output.writeProblem().empty()) {
        complain("the report could not be written to standard output (" + output.writeProblem() + ")");
        return reportNotWritten;
    }
    if (stopping)
        return stopStatus;
    return output.tally().failed() == 0 ? allSaved : someNotSaved;
}

}  // namespace Kelvaron::Provision
