// Set-up of the application object before the window is built.
#pragma once

class QApplication;

namespace Kelvaron {

// The id desktops use to find the program's .desktop file and icon.
inline constexpr char applicationId[] = "kelvaron";

// Name, desktop id, window icon and the themed look for the standard parts.
void setUpApplication(QApplication &app);

}  // namespace Kelvaron
