// SPDX-License-Identifier: MIT
#include "ui/controls/status_dot.h"

#include "ui/look/design_units.h"
#include "ui/look/style.h"

#include <QPainter>

namespace Kelvaron {

namespace {
// Paints a rounded patch in a colour that is red until setFill() changes it, which also asks for
// the repaint.
constexpr int radius = 10;  // design units
}

StatusDot::StatusDot(QWidget* parent) : QWidget(parent), fill_(Style::statusRed)
{
    setAccessibleName("Connection status");
}

void StatusDot::setFill(const QColor& fill)
{
    if (fill == fill_)
        return;
    fill_ = fill;
    update();
}

void StatusDot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill_);
    const QRectF box = QRectF(rect());
    // Half the shorter side is the limit: a 16 x 12 patch gets a radius of at most 6.
    const qreal r = std::min(dipF(radius), std::min(box.width(), box.height()) / 2);
    painter.drawRoundedRect(box, r, r);
}

}  // namespace Kelvaron
