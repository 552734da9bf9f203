// SPDX-License-Identifier: MIT
#include "ui/look/artwork.h"

#include "ui/look/artwork_fit.h"

#include <QHash>
#include <QIcon>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QSvgRenderer>
#include <memory>

namespace Kelvaron {

namespace {

// One parsed renderer per file for the life of the process; the set of files is small and fixed.
QSvgRenderer* rendererFor(const QString& path)
{
    static QHash<QString, std::shared_ptr<QSvgRenderer>> cache;
    auto it = cache.find(path);
    if (it == cache.end())
        it = cache.insert(path, std::make_shared<QSvgRenderer>(path));
    return it.value()->isValid() ? it.value().get() : nullptr;
}

}  // namespace

qreal artworkAspect(const QString& path)
{
    QSvgRenderer* renderer = rendererFor(path);
    if (!renderer)
        return 1;
    const QSizeF natural = renderer->viewBoxF().size();
    return natural.isEmpty() ? 1 : natural.width() / natural.height();
}

QIcon artworkIcon(const QString& path) { return QIcon(path); }

bool paintArtwork(QPainter& painter, const QString& path, const QRectF& target, std::optional<QColor> tint)
{
    QSvgRenderer* renderer = rendererFor(path);
    if (!renderer || target.isEmpty())
        return false;
    const QRectF box = fittedArtworkBox(renderer->viewBoxF().size(), target);
    if (!tint) {
        renderer->render(&painter, box);
        return true;
    }
    // Tinting needs the artwork alone: render it at the device's resolution
    // into an image, recolour it and draw the image.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    QImage image((box.size() * ratio).toSize().expandedTo({1, 1}), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        renderer->render(&p, QRectF(QPointF(0, 0), box.size()));
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(QRectF(QPointF(0, 0), box.size()), *tint);
    }
    painter.drawImage(box.topLeft(), image);
    return true;
}

}  // namespace Kelvaron
