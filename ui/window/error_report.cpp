// SPDX-License-Identifier: MIT
#include "ui/window/error_report.h"

#include <QMessageBox>
#include <QPushButton>

namespace Kelvaron {

// Asks the technician in a modal box and returns the choice without acting on it, so ending the
// program is the caller's part. The call blocks in exec() until the box is answered.
ErrorReportChoice showErrorReport(QWidget* parent, const QString& what, const QString& errorText)
{
    QMessageBox box(QMessageBox::Critical, "Kelvaron Config", what, QMessageBox::NoButton, parent);
    box.setObjectName("errorReport");
    box.setInformativeText(errorText);
    QPushButton* continueButton = box.addButton("Continue", QMessageBox::AcceptRole);
    QPushButton* quitButton = box.addButton("Quit", QMessageBox::DestructiveRole);
    continueButton->setObjectName("continueButton");
    quitButton->setObjectName("quitButton");
    box.setDefaultButton(continueButton);
    // Escape or closing the box counts as Continue; Quit needs its own button pressed.
    box.setEscapeButton(continueButton);
    box.exec();
    return box.clickedButton() == quitButton ? ErrorReportChoice::Quit : ErrorReportChoice::Continue;
}

}  // namespace Kelvaron
