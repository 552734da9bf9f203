// SPDX-License-Identifier: MIT
// Where artwork of its own proportions goes in a target: scaled to fit with
// its proportions kept, centred. Shared by both ways of drawing the artwork.
#pragma once

#include <QRectF>
#include <QSizeF>

namespace Kelvaron {

inline QRectF fittedArtworkBox(QSizeF natural, const QRectF& target)
{
    if (natural.isEmpty())
        return target;
    const QSizeF size = natural.scaled(target.size(), Qt::KeepAspectRatio);
    return {target.center().x() - size.width() / 2, target.center().y() - size.height() / 2, size.width(),
            size.height()};
}

}  // namespace Kelvaron
