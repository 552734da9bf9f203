// SPDX-License-Identifier: MIT
#include "ui/controls/tile.h"

#include "ui/look/artwork.h"
#include "ui/look/design_units.h"

#include <QFontMetricsF>
#include <QPainter>

namespace Kelvaron {

namespace {
// Stacks an icon over one line of text and centres the pair in the button. The rounded base draws
// everything else and calls paintContent() with pen, font and opacity already set.
constexpr int tileIconSize = 52;  // design units
constexpr int iconTextGap = 6;    // design units
}  // namespace

Tile::Tile(const QString& text, const QString& iconPath, QWidget* parent)
    : RoundedButton(text, iconPath, QSize(tileIconSize, tileIconSize), parent)
{
    setLook(Style::tile);
    setFont(Style::font(Style::Face::SegoeUILight, 11.75));
}

QSize Tile::sizeHint() const { return dipSize(160, 111); }

void Tile::paintContent(QPainter& painter, const QRectF& iconBox, const QRectF& body)
{
    const QFontMetricsF metrics(font());
    const qreal textHeight = metrics.height();
    const qreal gap = dipF(iconTextGap);
    // Centres icon, gap and text as one block: in a body 111 high with a text height of 21, the
    // block is 52 + 6 + 21 = 79, so it starts at 55.5 - 39.5 = 16.
    const qreal top = body.center().y() - (iconBox.height() + gap + textHeight) / 2;
    const QRectF icon(QPointF(body.center().x() - iconBox.width() / 2, top), iconBox.size());
    paintArtwork(painter, iconPath(), icon);
    const QRectF textBox(body.left(), icon.bottom() + gap, body.width(), textHeight);
    painter.drawText(textBox, Qt::AlignHCenter | Qt::AlignVCenter, text());
}

}  // namespace Kelvaron
