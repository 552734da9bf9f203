// SPDX-License-Identifier: MIT
// The artwork where no SVG renderer is built (Windows): each SVG is rendered at
// build time into pictures at 1x, 2x and 3x (assets/CMakeLists.txt), compiled
// in beside the SVG's own name, so ":/icons/wifi.svg" draws
// ":/icons/wifi@2x.png" on a display that needs it. The pictures are scaled
// down smoothly, never up past the largest.
#include "ui/look/artwork.h"

#include "ui/look/artwork_fit.h"

#include <QHash>
#include <QIcon>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <array>

namespace Kelvaron {

namespace {

// The longer side of the 1x picture, in pixels; it covers the largest use at
// 96 dpi. Must match the size assets/CMakeLists.txt renders.
constexpr int baseSide = 160;
constexpr std::array<int, 3> scales = {1, 2, 3};

QString pictureName(const QString& svgPath, int scale)
{
    QString base = svgPath;
    if (base.endsWith(".svg"))
        base.chop(4);
    return QString("%1@%2x.png").arg(base).arg(scale);
}

// One decoded picture per file and scale for the life of the process; the set is small and fixed.
const QImage& pictureFor(const QString& svgPath, int scale)
{
    static QHash<QString, QImage> cache;
    const QString name = pictureName(svgPath, scale);
    auto it = cache.find(name);
    if (it == cache.end())
        it = cache.insert(name, QImage(name).convertToFormat(QImage::Format_ARGB32_Premultiplied));
    return it.value();
}

// The smallest picture with at least `pixels` on its longer side, else the largest.
const QImage& pictureAtLeast(const QString& svgPath, qreal pixels)
{
    for (int scale : scales)
        if (baseSide * scale >= pixels)
            return pictureFor(svgPath, scale);
    return pictureFor(svgPath, scales.back());
}

}  // namespace

qreal artworkAspect(const QString& path)
{
    const QImage& picture = pictureFor(path, 1);
    return picture.isNull() ? 1 : qreal(picture.width()) / picture.height();
}

QIcon artworkIcon(const QString& path)
{
    QIcon icon;
    for (int scale : scales)
        icon.addFile(pictureName(path, scale));
    return icon;
}

bool paintArtwork(QPainter& painter, const QString& path, const QRectF& target, std::optional<QColor> tint)
{
    if (target.isEmpty() || pictureFor(path, 1).isNull())
        return false;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QImage& picture = pictureAtLeast(path, std::max(target.width(), target.height()) * ratio);
    const QRectF box = fittedArtworkBox(picture.size(), target);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!tint) {
        painter.drawImage(box, picture);
    } else {
        QImage tinted = picture;
        {
            QPainter p(&tinted);
            p.setCompositionMode(QPainter::CompositionMode_SourceIn);
            p.fillRect(tinted.rect(), *tint);
        }
        painter.drawImage(box, tinted);
    }
    painter.restore();
    return true;
}

}  // namespace Kelvaron
