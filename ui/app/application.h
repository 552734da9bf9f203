// SPDX-License-Identifier: MIT
// Set-up of the application object before the window is built.
#pragma once

class QApplication;

namespace Kelvaron {

// Name, desktop id, window icon and the themed look for the standard parts.
void setUpApplication(QApplication& app);

}  // namespace Kelvaron
