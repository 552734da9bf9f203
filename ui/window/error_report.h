// SPDX-License-Identifier: MIT
// The general error report: an error that a handler does not get past (a
// failed write to the device) is shown to the technician, who continues or
// quits.
#pragma once

#include <QString>

class QWidget;

namespace Kelvaron {

enum class ErrorReportChoice { Continue, Quit };

// A modal message box with the error text and the buttons Continue and Quit.
ErrorReportChoice showErrorReport(QWidget* parent, const QString& what, const QString& errorText);

}  // namespace Kelvaron
