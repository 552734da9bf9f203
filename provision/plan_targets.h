// SPDX-License-Identifier: MIT
// The devices of a run and what each one is sent: the ports named or listed,
// all sent the stored records; or a plan's rows, each sent the stored records
// with its own values put in. Either way through the window's builder.
#pragma once

#include "core/configure_command.h"
#include "document/device_config.h"
#include "provision/options.h"
#include "provision/result_log.h"

#include <QString>

#include <string>
#include <vector>

namespace Kelvaron::Provision {

struct Target {
    QString label;       // as the results name it
    QString portName;    // what is opened
    ConfigureLine line;  // what it is sent, and how its passphrase is masked in its lines
    LogSubject subject;
};

struct TargetsReading {
    std::vector<Target> targets;
    std::vector<std::string> warnings;  // the plan's values a page warns about
    std::string problem;                // a usage error: nothing may be sent
};

// The ports named and, with --all, those the system lists; names of one
// device (its path and links to it, as under /dev/serial/by-id) are one
// target, configured once, its row naming each.
TargetsReading targetsOf(const Options& options, const DeviceRecords& stored);

// The plan's rows, or those of the ports named.
TargetsReading planTargets(const Options& options, const DeviceRecords& stored);

}  // namespace Kelvaron::Provision
