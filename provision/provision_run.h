// SPDX-License-Identifier: MIT
// The whole program after its command line: the records read once, the line
// built once, every port configured at once on one event loop, the results
// written as they come. Returns the exit status.
#pragma once

#include "provision/options.h"

namespace Kelvaron::Provision {

inline constexpr int allSaved = 0;
inline constexpr int someNotSaved = 1;
inline constexpr int usageOrNotRead = 2;
inline constexpr int reportNotWritten = 3;

// Needs a QCoreApplication; runs its event loop until every port is done.
int provision(const Options& options);

}  // namespace Kelvaron::Provision
