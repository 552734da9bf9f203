// SPDX-License-Identifier: MIT
#include "ui/controls/picture.h"

#include "ui/look/artwork.h"

#include <QPainter>

#include <utility>

namespace Kelvaron {

// Paints one image across its whole area; the path is set only at construction, so another image
// needs another widget.
Picture::Picture(QString imagePath, QWidget* parent) : QWidget(parent), imagePath_(std::move(imagePath))
{
    setFocusPolicy(Qt::NoFocus);
}

void Picture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintArtwork(painter, imagePath_, QRectF(rect()));
}

}  // namespace Kelvaron
