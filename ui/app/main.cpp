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
#include "ui/app/event_loop.h"
#include "ui/app/first_paint_quit.h"
#include "ui/app/session_end.h"
#include "ui/app/start_up.h"
#include "ui/window/design.h"

#include <QApplication>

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
        Kelvaron::atFirstPaint(&window);
        const Kelvaron::CloseAtSessionEnd sessionEnd(window);
        window.show();
        // The window is released before the application, whatever the loop's end.
        return Kelvaron::runEventLoop(app);
    }
}
