// SPDX-License-Identifier: MIT
// Draws the icons and pictures (SVG files compiled in under :/icons/) as
// vectors, so they stay sharp at every scale. A missing file draws nothing.
//
//   paintArtwork(painter, ":/icons/wifi.svg", iconRect);                 // fitted, proportions kept
//   paintArtwork(painter, ":/icons/save.svg", iconRect, Style::closeIcon);   // in one colour
#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>
#include <QString>
#include <optional>

class QPainter;

namespace Kelvaron {

// Draws the artwork scaled to fit target with its proportions kept, centred.
// With a tint, every painted pixel takes that colour (its alpha is kept).
// Returns false when the file is missing or not a valid SVG.
bool paintArtwork(QPainter& painter, const QString& path, const QRectF& target,
                  std::optional<QColor> tint = std::nullopt);

// The artwork as an icon for the window and the desktop.
QIcon artworkIcon(const QString& path);

// The artwork's own proportions (width / height), 1 when unknown.
qreal artworkAspect(const QString& path);

}  // namespace Kelvaron
