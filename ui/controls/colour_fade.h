// SPDX-License-Identifier: MIT
// The animated fill of a button: fades from the colour shown now to a target
// colour and repaints its widget on every step (hover and press looks).
//
//   ColourFade fade_{this, Style::closeFill};
//   fade_.fadeTo(Style::closeHoverFill, Style::hoverFadeMs);
//   painter.fillRect(rect(), fade_.current());
#pragma once

#include <QColor>
#include <QVariantAnimation>

class QWidget;

namespace Kelvaron {

class ColourFade {
public:
    ColourFade(QWidget* target, const QColor& start);
    void fadeTo(const QColor& colour, int durationMs);
    void jumpTo(const QColor& colour);
    QColor current() const { return current_; }

private:
    QWidget* target_;
    QColor current_;
    QVariantAnimation animation_;
};

}  // namespace Kelvaron
