// SPDX-License-Identifier: MIT
#include "ui/controls/route_check_box.h"

#include "ui/look/design_units.h"
#include "ui/look/style.h"

#include <QPainter>

namespace Kelvaron {

// Draws a check box as one filled square whose colour alone tells its state, while QCheckBox keeps
// the state and emits the signals. Any label text is left undrawn. hitButton() accepts the whole
// widget, replacing the style's own click area, so that clicks match the painted square.
RouteCheckBox::RouteCheckBox(QWidget* parent) : QCheckBox(parent)
{
    // Keyboard users reach it with Tab; a mouse click leaves no focus ring behind.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
}

QSize RouteCheckBox::sizeHint() const { return dipSize(20, 20); }
QSize RouteCheckBox::minimumSizeHint() const { return sizeHint(); }

bool RouteCheckBox::hitButton(const QPoint& pos) const { return rect().contains(pos); }

void RouteCheckBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = dipF(Style::checkRadius);
    QRectF box = QRectF(rect());
    if (hasFocus()) {
        painter.setPen(QPen(Style::focusRing, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        // Makes room for the ring: with the focus, a 20 x 20 square is filled only over its inner
        // 16 x 16.
        box.adjust(2, 2, -2, -2);
    }
    if (!isEnabled())
        painter.setOpacity(Style::disabledContentOpacity);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isChecked() ? Style::checkOn : Style::checkOff);
    painter.drawRoundedRect(box, radius, radius);
}

}  // namespace Kelvaron
