// SPDX-License-Identifier: MIT
// The general error report: an error that a handler does not get past (a
// failed write to the device, a save whose page was left) is shown to the
// technician, who reads it and continues.
#pragma once

#include <QString>

class QWidget;

namespace Kelvaron {

// A message box with the error text and one button, Continue, that closes it.
// Modal to `parent`'s window but shown without a loop of its own: this call
// returns at once, so a signal's handler that shows it lets the sender finish.
void showErrorReport(QWidget* parent, const QString& what, const QString& errorText);

}  // namespace Kelvaron
