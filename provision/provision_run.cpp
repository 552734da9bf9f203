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
#include "store/settings_store.h"

#include <QCoreApplication>

#include <memory>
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
    return targets;
}

void complain(const std::string& text) { writeDiagnostic(stderr, {"kelvaron-provision: ", text, "\n"}); }

}  // namespace

int provision(const Options& options)
{
    // The store would make an empty file where none is, and every device would
    // then get the defaults: a mistyped --db must not do that.
    if (!fileExists(options.database)) {
        complain("no settings database at " + options.database
                 + ": save the settings in the window first, or name the file with --db");
        return usageOrNotRead;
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
    const std::string wire = configureLine(loaded.records, options.from, options.to).wire;

    QStringList labels;
    for (const Target& target : targets)
        labels << target.label;
    ResultOutput output(stdout, options.json ? Format::Json : Format::Table, standardOutputIsTerminal(), labels);
    output.begin();

    std::vector<std::unique_ptr<PortRun>> runs;
    for (const Target& target : targets)
        runs.push_back(std::make_unique<PortRun>(target.label, target.portName, options.answerTime));
    for (const auto& run : runs) {
        QObject::connect(run.get(), &PortRun::finished, [&output](const PortResult& result) {
            if (!result.reason.isEmpty()) {
                output.hideProgress();
                complain(result.port.toStdString() + ": " + result.reason.toStdString());
            }
            output.add(result);
            if (output.tally().done == output.tally().ports)
                QCoreApplication::exit(0);
        });
    }
    PortThreads portThreads(std::min<std::size_t>(runs.size(), portThreadCount));
    for (const auto& run : runs)
        run->start(wire, portThreads.next());
    if (output.tally().done < output.tally().ports)
        QCoreApplication::exec();
    output.end();
    return output.tally().failed() == 0 ? allSaved : someNotSaved;
}

}  // namespace Kelvaron::Provision
