// SPDX-License-Identifier: MIT
#include "ui/controls/toggle_switch.h"

#include "ui/look/design_units.h"
#include "ui/look/style.h"

#include <QPainter>

namespace Kelvaron {

// Draws an on/off switch whose knob slides between its ends. A toggle starts the slide, each step
// stores the knob's position in knob_, from 0 for off to 1 for on, and paintEvent() places the
// knob by it. The track colour follows the checked state, so it changes at once while the knob is
// still moving.
ToggleSwitch::ToggleSwitch(QWidget* parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    slide_.setDuration(Style::switchSlideMs);
    slide_.setEasingCurve(QEasingCurve::OutCubic);
    connect(&slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        knob_ = value.toReal();
        update();
    });
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        slide_.stop();
        if (!isVisible()) {  // set while hidden (the load step): no animation
            knob_ = on ? 1 : 0;
            return;
        }
        // Starting from the present position lets a switch toggled in mid-slide turn back from
        // where the knob is.
        slide_.setStartValue(knob_);
        slide_.setEndValue(on ? 1.0 : 0.0);
        slide_.start();
    });
}

QSize ToggleSwitch::sizeHint() const { return dipSize(44, 26); }

void ToggleSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.5);
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = track.height() / 2;
    const QColor colour = isChecked() ? Style::switchOn : Style::switchOff;
    painter.setPen(QPen(hasFocus() ? Style::focusRing.lighter(130) : colour, 1));
    painter.setBrush(colour);
    painter.drawRoundedRect(track, radius, radius);

    const qreal inset = track.height() * 0.15;
    const qreal diameter = track.height() - 2 * inset;
    // The way the knob can go: a track of 42 x 24 has an inset of 3.6 and a knob of 16.8, which
    // leaves 42 - 7.2 - 16.8 = 18.
    const qreal travel = track.width() - 2 * inset - diameter;
    const QRectF knob(track.left() + inset + travel * knob_, track.top() + inset, diameter, diameter);
    painter.setPen(QPen(Style::switchKnob, 1));
    painter.setBrush(Style::switchKnob);
    painter.drawEllipse(knob);
}

}  // namespace Kelvaron
