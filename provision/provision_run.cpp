// SPDX-License-Identifier: MIT
#include "provision/provision_run.h"

#include "core/configure_command.h"
#include "core/configure_refusal.h"
#include "document/device_config.h"
#include "link/port_listing.h"
#include "provision/plan_targets.h"
#include "provision/platform.h"
#include "provision/port_run.h"
#include "provision/port_threads.h"
#include "provision/result_log.h"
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
    // A plan, a log that cannot be written: nothing goes to any device.
    const TargetsReading reading =
        options.plan.empty() ? targetsOf(options, loaded.records) : planTargets(options, loaded.records);
    if (!reading.problem.empty()) {
        complain(reading.problem);
        return usageOrNotRead;
    }
    const std::vector<Target>& targets = reading.targets;
    std::optional<ResultLog> log;
    if (!options.log.empty()) {
        std::string problem;
        std::unique_ptr<AppendFile> file = openAppendFile(options.log, problem);
        if (!file) {
            complain("cannot append to the log " + options.log + ": " + problem);
            return usageOrNotRead;
        }
        log.emplace(std::move(file));
    }
    for (const std::string& warning : reading.warnings)
        complain(warning);
    if (targets.empty()) {
        complain("no serial port found");
        return someNotSaved;
    }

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
    const auto logged = [&](const std::string& record, const QString& port) {
        if (std::string problem; log && !log->add(record, problem)) {
            output.hideProgress();
            complain("the log " + options.log + " lacks " + port.toStdString() + "'s record: " + problem);
        }
    };
    for (std::size_t i = 0; i < runs.size(); ++i) {
        runs[i]->setStopFlag(stopping);
        const LogSubject& subject = targets[i].subject;
        QObject::connect(runs[i].get(), &PortRun::finished,
                         [&logged, &output, &notFinished, &subject](const PortResult& result) {
                             if (!result.reason.isEmpty()) {
                                 output.hideProgress();
                                 complain(result.port.toStdString() + ": " + result.reason.toStdString());
                             }
                             logged(logRecord(subject, result, QDateTime::currentDateTimeUtc()), result.port);
                             output.add(result);
                             notFinished.removeOne(result.port);
                             if (output.tally().done == output.tally().ports)
                                 QCoreApplication::exit(0);
                         });
    }
    PortThreads portThreads(std::min<std::size_t>(runs.size(), portThreadCount));
    for (std::size_t i = 0; i < runs.size(); ++i)
        runs[i]->start(targets[i].line.wire, targets[i].line.mask, portThreads.next());
    if (output.tally().done < output.tally().ports)
        QCoreApplication::exec();
    if (stopping) {
        // The lines going out finish or reach their deadline; the ports
        // that ended meanwhile get their rows.
        portThreads.drain();
        QCoreApplication::processEvents();
        // The log holds a record for every device, those stopped too.
        for (const Target& target : targets) {
            if (notFinished.contains(target.label))
                logged(notFinishedRecord(target.subject, QDateTime::currentDateTimeUtc()), target.label);
        }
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
