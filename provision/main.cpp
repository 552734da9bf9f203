// SPDX-License-Identifier: MIT
// kelvaron-provision: the window's CONFIGURE for many gateways at once, from
// a script. Qt Core only: it runs without a display or a desktop session.
// The Wi-Fi passphrase opens with the key the window seals it with
// (platform.h); the desktop keychain is never asked.
#include "provision/options.h"
#include "provision/platform.h"
#include "provision/provision_run.h"
#include "store/no_core_dump.h"

#include <QCoreApplication>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr const char* versionText = "kelvaron-provision (Kelvaron Config) " KELVARON_VERSION "\n";

int print(const char* text)
{
    std::fputs(text, stdout);
    return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace Kelvaron::Provision;
    prepareTerminal();
    const CommandLine line = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (line.request) {
    case Request::Help:
        return print(usageText);
    case Request::Version:
        return print(versionText);
    case Request::Wrong:
        std::fprintf(stderr, "kelvaron-provision: %s\n%s", line.problem.c_str(), usageText);
        return usageOrNotRead;
    case Request::Run:
        break;
    }
    Kelvaron::refuseCoreDumps();
    reportBrokenPipeAsError();
    if (!standardOutputWritable()) {
        std::fputs("kelvaron-provision: standard output is closed: the report cannot be written; nothing was sent\n",
                   stderr);
        return reportNotWritten;
    }
    const QCoreApplication app(argc, argv);
    installPassphraseKey();
    return provision(line.options);
}
