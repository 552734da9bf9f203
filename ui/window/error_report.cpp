// SPDX-License-Identifier: MIT
#include "ui/window/error_report.h"

#include <QMessageBox>
#include <QPushButton>

namespace Kelvaron {

void showErrorReport(QWidget* parent, const QString& what, const QString& errorText)
{
    auto* box = new QMessageBox(QMessageBox::Critical, "Kelvaron Config", what, QMessageBox::NoButton, parent);
    // Nothing else keeps the pointer, so the box frees itself once closed; a box on the stack
    // would be destroyed as soon as open() returned.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName("errorReport");
    box->setInformativeText(errorText);
    QPushButton* continueButton = box->addButton("Continue", QMessageBox::AcceptRole);
    continueButton->setObjectName("continueButton");
    box->setDefaultButton(continueButton);
    // Escape closes the box just as Continue does.
    box->setEscapeButton(continueButton);
    box->open();
}

}  // namespace Kelvaron
