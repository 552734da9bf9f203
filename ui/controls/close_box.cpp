#include "ui/controls/close_box.h"

#include "ui/artwork.h"
#include "ui/design_units.h"
#include "ui/style.h"

#include <QPainter>

namespace Kelvaron {

CloseBox::CloseBox(QWidget *parent) : QAbstractButton(parent), fill_(this, Style::closeFill)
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
    const QColor target = isDown() ? Style::closePressedFill
                          : underMouse() ? Style::closeHoverFill
                                         : Style::closeFill;
    fill_.fadeTo(target, durationMs);
}

void CloseBox::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    fadeToTarget(Style::hoverFadeMs);
}

void CloseBox::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    fadeToTarget(Style::hoverFadeMs);
}

void CloseBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), fill_.current());
    const QColor icon = underMouse() ? Style::closeHoverIcon : Style::closeIcon;
    const qreal size = dipF(Style::closeIconSize);
    const QRectF box(QPointF(width() / 2.0 - size / 2, height() / 2.0 - size / 2), QSizeF(size, size));
    if (!paintArtwork(painter, ":/icons/close.svg", box, icon)) {
        painter.setPen(QPen(icon, 1.5, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(box.topLeft(), box.bottomRight());
        painter.drawLine(box.topRight(), box.bottomLeft());
    }
}

}  // namespace Kelvaron
