// SPDX-License-Identifier: MIT
// The program's event loop, run until the window closes: its exit status, or
// for an error that escapes the loop one line on stderr and EXIT_FAILURE, so
// that a script or the desktop sees the failure.
#pragma once

class QApplication;

namespace Kelvaron {

int runEventLoop(QApplication& app);

}  // namespace Kelvaron
