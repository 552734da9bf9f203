// SPDX-License-Identifier: MIT
// A text label that tells a state the technician waits for ("CONNECTED!",
// "CONFIGURED!"). Screen readers see it as a status bar whose name is its
// text, so each change of the text, and its showing, reach them as events of
// a status they can announce.
//
//   connectedL = new StatusLabel("NOT CONNECTED", font, Style::secondaryText, window);
//   connectedL->setText("CONNECTED!");
#pragma once

#include "ui/controls/text_label.h"

class QAccessibleInterface;

namespace Kelvaron {

class StatusLabel : public TextLabel {
    Q_OBJECT
public:
    StatusLabel(const QString& text, const QFont& font, const QColor& colour, QWidget* parent = nullptr);
};

// The accessibility factory that makes a label a status; start-up installs it
// before any label exists (ui/app/start_up.h).
QAccessibleInterface* statusLabelAccessible(const QString& className, QObject* object);

}  // namespace Kelvaron
