// SPDX-License-Identifier: MIT
// The application object, made where a display may be missing: started
// outside a graphical session the toolkit would abort with its own advice
// ("Reinstalling the application may fix this problem"). The program says
// instead, in one line, what it needs, and exits 1.
#pragma once

#include <QApplication>

#include <memory>

namespace Kelvaron {

inline constexpr char noDisplayLine[] =
    "kelvaron: no display could be opened; start it in a graphical session (X11 or Wayland)\n";

// The messages the toolkit gives while it opens the display are held back:
// replayed once it has opened one, dropped for the one line when it cannot.
std::unique_ptr<QApplication> openApplication(int& argc, char** argv);

}  // namespace Kelvaron
