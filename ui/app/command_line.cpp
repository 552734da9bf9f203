// SPDX-License-Identifier: MIT
#include "ui/app/command_line.h"

#include <cstdio>
#include <string_view>

namespace Kelvaron {

namespace {

// Scans the arguments for the first exact match of two options, prints the matching text and turns
// the outcome of the write into an exit status. With no match the result is empty and the caller
// carries on.
constexpr const char* help = "usage: kelvaron [--help] [--version]\n"
                             "  Opens the Kelvaron Config window, which keeps the settings of the gateway's\n"
                             "  five interfaces in settings.db (in the directory it is started from), chooses\n"
                             "  the route and sends the configuration over a serial port.\n"
                             "  --help     print this help and exit\n"
                             "  --version  print the version and exit\n"
                             "  Other arguments are ignored, except the Qt toolkit's own (such as -platform).\n"
                             "  See man kelvaron.\n";

constexpr const char* version = "kelvaron (Kelvaron Config) " KELVARON_VERSION "\n";

}  // namespace

std::optional<int> answerCommandLine(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Skipping instead of stopping lets "-platform offscreen --help" still print the help.
        if (arg != "--help" && arg != "--version")
            continue;
        std::fputs(arg == "--help" ? help : version, stdout);
        // Standard output may be buffered, so a full disk can show only at the flush; ferror also
        // catches a failure before it.
        return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : 1;
    }
    return std::nullopt;
}

}  // namespace Kelvaron
