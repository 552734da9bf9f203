// SPDX-License-Identifier: MIT
#include "ui/app/event_loop.h"

#include "store/diagnostics.h"

#include <QApplication>

#include <cstdlib>
#include <exception>

namespace Kelvaron {

// Runs the toolkit's loop and turns an escaping C++ exception into a diagnostic and a failure
// status, so main still returns normally and destroys the window.
int runEventLoop(QApplication& app)
{
    try {
        return app.exec();
    } catch (const std::exception& error) {
        writeDiagnostic(stderr, {"kelvaron: stopped by an unexpected error: ", error.what(), "\n"});
    } catch (...) {
        writeDiagnostic(stderr, {"kelvaron: stopped by an unexpected error\n"});
    }
    return EXIT_FAILURE;
}

}  // namespace Kelvaron
