// SPDX-License-Identifier: MIT
#include "ui/controls/colour_fade.h"

#include <QWidget>

namespace Kelvaron {

// Moves one colour towards a target with a variant animation, each step storing the colour and
// repainting the widget.
ColourFade::ColourFade(QWidget* target, const QColor& start) : target_(target), current_(start)
{
    animation_.setEasingCurve(QEasingCurve::OutCubic);
    QObject::connect(&animation_, &QVariantAnimation::valueChanged, target, [this](const QVariant& value) {
        current_ = value.value<QColor>();
        target_->update();
    });
}

void ColourFade::fadeTo(const QColor& colour, int durationMs)
{
    // Stops before comparing: a running fade that is just passing the wanted colour would
    // otherwise carry on to its old end.
    animation_.stop();
    if (colour == current_)
        return;
    if (durationMs <= 0) {
        jumpTo(colour);
        return;
    }
    animation_.setDuration(durationMs);
    animation_.setStartValue(current_);
    animation_.setEndValue(colour);
    animation_.start();
}

void ColourFade::jumpTo(const QColor& colour)
{
    animation_.stop();
    current_ = colour;
    target_->update();
}

}  // namespace Kelvaron
