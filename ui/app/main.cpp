// SPDX-License-Identifier: MIT
// Start-up: the route values have their start values before main runs
// (ui/window/route.cpp); what is set for the whole process is set in
// setUpProcess (ui/app/start_up.h). There is no console window to detach
// from: on Linux none is opened for the program, and on Windows it is built
// as a GUI program (WIN32_EXECUTABLE), which gets none; the C runtime still takes the standard
// handles it is started with, so the diagnostics reach redirected streams
// (in binary mode: ui/app/standard_streams_windows.cpp).
#include "store/diagnostics.h"
#include "ui/app/application.h"
#include "ui/app/command_line.h"
#include "ui/app/session_end.h"
#include "ui/app/start_up.h"
#include "ui/window/design.h"

#include <QApplication>

#include <cstdlib>
#include <exception>

#ifdef KELVARON_QUIT_AT_FIRST_PAINT
#include "ui/app/first_paint_quit.h"
#endif

int main(int argc, char** argv)
{
    // Answered before the application object, which needs a display.
    if (const auto status = Kelvaron::answerCommandLine(argc, argv))
        return *status;
    QApplication app(argc, argv);
    Kelvaron::setUpApplication(app);
    Kelvaron::setUpProcess();
    {
        Kelvaron::design window;
#ifdef KELVARON_QUIT_AT_FIRST_PAINT
        Kelvaron::quitAfterFirstPaint(&window);
#endif
        const Kelvaron::CloseAtSessionEnd sessionEnd(window);
        window.show();
        try {
            return app.exec();
        } catch (const std::exception& error) {
            // The loop ends; the window is released all the same, and a script
            // or the desktop sees the failure.
            Kelvaron::writeDiagnostic(stderr, {"kelvaron: stopped by an unexpected error: ", error.what(), "\n"});
        } catch (...) {
            Kelvaron::writeDiagnostic(stderr, {"kelvaron: stopped by an unexpected error\n"});
        }
    }
    return EXIT_FAILURE;
}
