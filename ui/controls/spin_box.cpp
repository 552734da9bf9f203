// SPDX-License-Identifier: MIT
#include "ui/controls/spin_box.h"

#include "ui/look/design_units.h"
#include "ui/look/style.h"

#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionSpinBox>
#include <QWheelEvent>

namespace Kelvaron {

SpinBox::SpinBox(QWidget* parent) : QSpinBox(parent)
{
    setFont(Style::font(Style::Face::SegoeUI, 10));
    setFrame(false);
    setFocusPolicy(Qt::StrongFocus);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Style::spinField);
    colours.setColor(QPalette::Text, Style::spinText);
    setPalette(colours);
    lineEdit()->setPalette(colours);
}

QSize SpinBox::sizeHint() const { return dipSize(75, 30); }

// A wheel turned over an unfocused box belongs to what lies beneath.
void SpinBox::wheelEvent(QWheelEvent* event)
{
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QSpinBox::wheelEvent(event);
}

// The field and the buttons are drawn here; the text is the line edit's.
// The button areas are the style's, so clicks land where the arrows are drawn.
void SpinBox::paintEvent(QPaintEvent*)
{
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Style::spinField);

    const auto drawButton = [&](QStyle::SubControl which, bool up) {
        const QRectF area = style()->subControlRect(QStyle::CC_SpinBox, &option, which, this);
        painter.fillRect(area, Style::spinButton);
        const qreal half = std::min(area.width(), area.height()) * 0.25;
        const QPointF c = area.center();
        const qreal dir = up ? -1 : 1;
        QPainterPath arrow;
        arrow.moveTo(c.x() - half, c.y() - dir * half / 2);
        arrow.lineTo(c.x() + half, c.y() - dir * half / 2);
        arrow.lineTo(c.x(), c.y() + dir * half / 2);
        arrow.closeSubpath();
        painter.fillPath(arrow, Style::spinArrow);
    };
    drawButton(QStyle::SC_SpinBoxUp, true);
    drawButton(QStyle::SC_SpinBoxDown, false);

    painter.setPen(QPen(Style::spinBorder, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

}  // namespace Kelvaron
