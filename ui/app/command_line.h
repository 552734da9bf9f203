// SPDX-License-Identifier: MIT
// The two questions the program answers on its command line, before any
// window or display: --help and --version. Every other argument is ignored
// (the toolkit reads its own, such as -platform).
#pragma once

#include <optional>

namespace Kelvaron {

// Prints the help or the version on standard output when an argument asks
// for it, and gives the status to exit with (0, or 1 when the text could not
// be written); nothing when the window is to open.
std::optional<int> answerCommandLine(int argc, const char* const* argv);

}  // namespace Kelvaron
