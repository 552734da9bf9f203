// SPDX-License-Identifier: MIT
#include "ui/controls/action_button.h"

#include "ui/look/artwork.h"
#include "ui/look/design_units.h"

#include <QFontMetricsF>
#include <QPainter>

namespace Kelvaron {

namespace {
// Draws a button's icon and text side by side as one group, centred in the body.
constexpr int iconTextGap = 8;  // design units
}

ActionButton::ActionButton(const QString& text, const QString& iconPath, QSize iconSize, QWidget* parent)
    : RoundedButton(text, iconPath, iconSize, parent)
{
    setFont(Style::font(Style::Face::SegoeUI, 9));
}

QSize ActionButton::sizeHint() const { return dipSize(127, 42); }

void ActionButton::paintContent(QPainter& painter, const QRectF& iconBox, const QRectF& body)
{
    const QFontMetricsF metrics(font());
    const qreal textWidth = metrics.horizontalAdvance(text());
    // Without an icon both widths are zero, so the text alone is centred.
    const qreal gap = iconPath().isEmpty() ? 0 : dipF(iconTextGap);
    const qreal iconWidth = iconPath().isEmpty() ? 0 : iconBox.width();
    // With a body 127 wide from 0, an icon of 20, a gap of 8 and text of 60, the group is 88 wide
    // and starts at 63.5 - 44 = 19.5; the text starts at 47.5.
    const qreal left = body.center().x() - (iconWidth + gap + textWidth) / 2;
    if (iconWidth > 0) {
        const QRectF icon(QPointF(left, body.center().y() - iconBox.height() / 2), iconBox.size());
        paintArtwork(painter, iconPath(), icon);
    }
    const QRectF textBox(left + iconWidth + gap, body.top(), textWidth + 1, body.height());
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, text());
}

}  // namespace Kelvaron
