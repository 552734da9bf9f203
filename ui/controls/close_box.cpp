// SPDX-License-Identifier: MIT
#include "ui/controls/close_box.h"

#include "ui/look/design_units.h"
#include "ui/look/style.h"

#include <QPainter>

#include <cmath>

namespace Kelvaron {

// Paints a flat box with a diagonal cross and fades its fill as the mouse enters, leaves, presses
// and releases. Those events end in fadeToTarget(), which derives the colour from the button's
// present state instead of from the event. The fade repaints the widget while it runs, and
// paintEvent() reads the colour of the moment.
CloseBox::CloseBox(QWidget* parent) : QAbstractButton(parent), fill_(this, Style::closeFill)
{
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName("Close");
    connect(this, &QAbstractButton::pressed, this, [this] { fadeToTarget(Style::pressFadeMs); });
    connect(this, &QAbstractButton::released, this, [this] { fadeToTarget(Style::hoverFadeMs); });
}

QSize CloseBox::sizeHint() const { return dipSize(53, 42); }

void CloseBox::fadeToTarget(int durationMs)
{
    // Down is tested first, so a held button shows the pressed colour although the mouse is over
    // it.
    const QColor target = isDown() ? Style::closePressedFill : underMouse() ? Style::closeHoverFill : Style::closeFill;
    fill_.fadeTo(target, durationMs);
}

void CloseBox::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    fadeToTarget(Style::hoverFadeMs);
}

void CloseBox::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    fadeToTarget(Style::hoverFadeMs);
}

void CloseBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), fill_.current());
    // The cross on whole device pixels: both diagonals then run through pixel
    // centres, and the stroke covers them fully, so it stays sharp and bright.
    const qreal ratio = devicePixelRatioF();
    // Rounds in device pixels, then converts back: at a ratio of 1.5 a length of 15 is 22.5 device
    // pixels, becomes 23 and returns as about 15.33.
    const auto snapped = [ratio](qreal length) { return std::round(length * ratio) / ratio; };
    const qreal side = snapped(dipF(Style::closeIconSize));
    const QRectF box(snapped((width() - side) / 2), snapped((height() - side) / 2), side, side);
    painter.setPen(QPen(underMouse() ? Style::closeHoverIcon : Style::closeIcon, dipF(Style::closeIconStroke),
                        Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(box.topLeft(), box.bottomRight());
    painter.drawLine(box.topRight(), box.bottomLeft());
}

}  // namespace Kelvaron
