// SPDX-License-Identifier: MIT
#include "provision/plan_targets.h"

#include "link/port_listing.h"
#include "provision/plan_file.h"
#include "provision/platform.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace Kelvaron::Provision {

namespace {

// Builds the list of devices to configure along two paths that meet in target(). targetsOf gathers
// the listed and named ports, merges names of one device and gives each the stored records;
// planTargets reads the plan, picks its rows and lays each row's values over a copy of those
// records. The real passcode goes into the configure line and the subject's passcode field, while
// the logged document and the plan values shown carry the mask. A reading with a problem has no
// targets.
Json::Value maskedDocument(DeviceRecords records, const Options& options)
{
    records.wifi.password = maskedPasscode;
    return deviceConfigDocument(records, options.from, options.to);
}

Target target(const QString& label, const QString& portName, const DeviceRecords& records, const Options& options)
{
    // The line is built from the unmasked records; the mask is put into a separate copy, in
    // maskedDocument.
    Target made{label, portName, configureLine(records, options.from, options.to), {}};
    LogSubject& subject = made.subject;
    subject.port = label;
    subject.resolvedPort = resolvedPortName(portName);
    // Asked only for the log: the system is not read for nothing.
    if (!options.log.empty()) {
        subject.device = deviceFacts(subject.resolvedPort);
        subject.sent = maskedDocument(records, options);
    }
    subject.from = options.from;
    subject.to = options.to;
    subject.passcode = records.wifi.password;
    return made;
}

// Keeps the kind's own JSON type, so a number is not turned into text. A sealed value gives the
// mask whatever it holds, even when empty.
Json::Value shownValue(const PlanColumn& column, const CellValue& value)
{
    switch (column.kind) {
    case ColumnKind::Text:
        return Json::Value(value.text);
    case ColumnKind::SealedText:
        return Json::Value(maskedPasscode);
    case ColumnKind::Int32:
        return Json::Value(value.number);
    case ColumnKind::Flag:
        return Json::Value(value.flag);
    }
    return Json::Value("");
}

struct Named {
    QString label;
    QString portName;
};

// `devices` runs beside `merged`: entry k is the device number of merged[k]. The first name of a
// device stays the one opened, and later ones only join its label, as in "/dev/ttyUSB0,
// /dev/serial/by-id/x".
std::vector<Named> oneForEachDevice(std::vector<Named> names)
{
    std::vector<Named> merged;
    std::vector<std::optional<std::uint64_t>> devices;
    for (Named& name : names) {
        const std::optional<std::uint64_t> device = deviceNumberOf(name.portName);
        // Ports without a device number skip the search: two empty optionals compare equal, and
        // unrelated ports would be merged.
        const auto same = device ? std::find(devices.begin(), devices.end(), device) : devices.end();
        if (same == devices.end()) {
            merged.push_back(std::move(name));
            devices.push_back(device);
            continue;
        }
        merged[static_cast<std::size_t>(same - devices.begin())].label += ", " + name.label;
    }
    return merged;
}

}  // namespace

TargetsReading targetsOf(const Options& options, const DeviceRecords& stored)
{
    std::vector<Named> names;
    if (options.all) {
        for (const PortEntry& entry : listPortEntries())
            names.push_back({entry.label, entry.portName});
    }
    for (const QString& port : options.ports) {
        // A port already listed by the same name is not added again, or the merge would show that
        // name twice in one label.
        const bool listed =
            std::any_of(names.begin(), names.end(), [&](const Named& known) { return known.portName == port; });
        if (!listed)
            names.push_back({port, port});
    }
    TargetsReading reading;
    for (const Named& name : oneForEachDevice(std::move(names)))
        reading.targets.push_back(target(name.label, name.portName, stored, options));
    return reading;
}

TargetsReading planTargets(const Options& options, const DeviceRecords& stored)
{
    TargetsReading reading;
    // Rows are resolved with the same function as the named ports below, so the two can be
    // compared.
    const PlanReading plan = readPlanFile(options.plan, resolvedPortName);
    if (!plan.problem.empty()) {
        reading.problem = plan.problem;
        return reading;
    }
    // Ports named pick rows of the plan: a device that failed is sent its
    // row again without editing the plan.
    for (const QString& port : options.ports) {
        const QString device = resolvedPortName(port);
        // Checked for each named port before any target is built, so one unknown port stops the
        // whole run.
        const bool inPlan = std::any_of(plan.plan.rows.begin(), plan.plan.rows.end(),
                                        [&](const PlanRow& row) { return row.resolvedPort == device; });
        if (!inPlan) {
            reading.problem = port.toStdString() + " is in no row of the plan " + options.plan;
            return reading;
        }
    }
    for (const PlanRow& row : plan.plan.rows) {
        // No ports named means that every row is picked.
        const bool picked = options.ports.isEmpty()
                            || std::any_of(options.ports.begin(), options.ports.end(), [&](const QString& port) {
                                   return resolvedPortName(port) == row.resolvedPort;
                               });
        if (!picked)
            continue;
        Target made = target(row.port, row.port, recordsFor(stored, plan.plan, row), options);
        made.subject.planRow = row.row;
        for (const PlanCell& cell : row.cells) {
            const PlanColumn& column = plan.plan.columns.at(cell.column);
            made.subject.values.emplace_back(column.heading, shownValue(column, cell.value));
        }
        reading.targets.push_back(std::move(made));
        // Warnings are taken over from picked rows only; those of rows left out are not shown.
        reading.warnings.insert(reading.warnings.end(), row.warnings.begin(), row.warnings.end());
    }
    return reading;
}

}  // namespace Kelvaron::Provision
