// SPDX-License-Identifier: MIT
#include "ui/window/arrow_frames.h"

#include "ui/look/style.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QVector>
#include <cmath>

namespace Kelvaron::ArrowFrames {

namespace {

constexpr int chevrons = 4;
constexpr qreal aspect = 0.25;  // picture width over height

// Four glowing blue chevrons pointing up, `phase` (0..1) of one step on their
// way upward, fitted into `size` with their proportions kept.
//
// Each stroke is drawn opaque on a clear scratch picture and laid on with its
// strength as opacity: the same pixels as a translucent stroke, but Qt fills
// an opaque antialiased stroke on the spot, where a translucent one of this
// size is handed to its thread pool, which then starts threads at the first
// frame of the window.
void drawChevrons(QPainter& painter, QSizeF size, qreal phase)
{
    QSizeF picture(size.height() * aspect, size.height());
    if (picture.width() > size.width())
        picture = QSizeF(size.width(), size.width() / aspect);
    const QRectF box((size.width() - picture.width()) / 2, (size.height() - picture.height()) / 2, picture.width(),
                     picture.height());

    const qreal ratio = painter.device()->devicePixelRatioF();
    QImage scratch((size * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    scratch.setDevicePixelRatio(ratio);
    const auto layOn = [&](const QPainterPath& path, const QPen& pen, qreal opacity) {
        scratch.fill(Qt::transparent);
        QPainter stroke(&scratch);
        stroke.setRenderHint(QPainter::Antialiasing);
        stroke.setPen(pen);
        stroke.drawPath(path);
        stroke.end();
        painter.setOpacity(opacity);
        painter.drawImage(QPointF(0, 0), scratch);
    };

    const qreal spacing = box.height() / chevrons;
    const qreal halfWidth = box.width() * 0.42;
    const qreal rise = box.width() * 0.38;
    const qreal core = box.width() * 0.13;
    for (int i = 0; i < chevrons + 1; ++i) {
        const qreal tipY = box.top() + (i - phase) * spacing;  // moving up
        if (tipY < box.top() - rise || tipY > box.bottom())
            continue;
        // Fade in at the bottom and out at the top, so the loop has no seam.
        const qreal along = std::clamp((tipY - box.top()) / box.height(), 0.0, 1.0);
        const qreal strength = std::sin(along * M_PI);
        if (strength <= 0)
            continue;
        QPainterPath chevron;
        chevron.moveTo(box.center().x() - halfWidth, tipY + rise);
        chevron.lineTo(box.center().x(), tipY);
        chevron.lineTo(box.center().x() + halfWidth, tipY + rise);

        layOn(chevron, QPen(Style::routeArrow, core * 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin),
              0.28 * strength);
        layOn(chevron, QPen(Style::routeArrow.lighter(135), core, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin),
              strength);
    }
    painter.setOpacity(1);
}

struct Key {
    QSize size;
    qreal ratio;
    QRgb strip;
    bool operator==(const Key& other) const
    {
        return size == other.size && ratio == other.ratio && strip == other.strip;
    }
};

size_t qHash(const Key& key, size_t seed = 0)
{
    return qHashMulti(seed, key.size.width(), key.size.height(), key.ratio, key.strip);
}

}  // namespace

QPixmap frame(QSize size, qreal devicePixelRatio, const QColor& strip, int frame)
{
    // A handful of arrow sizes and two strip colours: a small cache for the life
    // of the program (the window's).
    static QHash<Key, QVector<QPixmap>> pictures;
    QVector<QPixmap>& loop = pictures[Key{size, devicePixelRatio, strip.rgba()}];
    if (loop.isEmpty())
        loop.resize(perLoop);
    QPixmap& picture = loop[frame];
    if (picture.isNull()) {
        picture = QPixmap(size * devicePixelRatio);
        picture.setDevicePixelRatio(devicePixelRatio);
        picture.fill(strip);
        QPainter painter(&picture);
        drawChevrons(painter, size, qreal(frame) / perLoop);
    }
    return picture;
}

}  // namespace Kelvaron::ArrowFrames
