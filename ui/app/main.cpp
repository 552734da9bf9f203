// SPDX-License-Identifier: MIT
// Start-up: the route values have their start values before main runs
// (ui/window/route.cpp); what is set for the whole process is set in
// setUpProcess (ui/app/start_up.h). There is no console window to detach
// from: on Linux none is opened for the program, and on Windows it is built
// as a GUI program (WIN32_EXECUTABLE), which gets none; the C runtime still takes the standard
// handles it is started with, so the diagnostics reach redirected streams
// (in binary mode: ui/app/standard_streams_windows.cpp).
#include "ui/app/application.h"
#include "ui/app/command_line.h"
#include "ui/app/display_opening.h"
#include "ui/app/event_loop.h"
#include "ui/app/first_paint_quit.h"
#include "ui/app/session_end.h"
#include "ui/app/start_up.h"
#include "ui/look/design_units.h"
#include "ui/window/design.h"
#include "ui/window/window_size.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // Answered before the application object, which needs a display.
    if (const auto status = Kelvaron::answerCommandLine(argc, argv))
        return *status;
    const std::unique_ptr<QApplication> application = Kelvaron::openApplication(argc, argv);
    QApplication& app = *application;
    Kelvaron::setUpApplication(app);
    Kelvaron::setUpProcess();
    // A screen too small for the window at the toolkit's scale (1366 x 768
    // at 150 %) gets it drawn at the largest scale that fits.
    Kelvaron::fitLayoutToScreen(Kelvaron::designWindowSize);
    {
        Kelvaron::design window;
        Kelvaron::atFirstPaint(&window);
        const Kelvaron::CloseAtSessionEnd sessionEnd(window);
        window.show();
        // The window is released before the application, whatever the loop's end.
        return Kelvaron::runEventLoop(app);
    }
}
