// SPDX-License-Identifier: MIT
// What a screen reader sees of the window: without a frame of its own the
// window would look like a plain panel; it is the application's window.
#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace Kelvaron {

// The accessibility factory for `design`; start-up installs it before any
// window exists (ui/app/start_up.h).
QAccessibleInterface* windowAccessible(const QString& className, QObject* object);

}  // namespace Kelvaron
