// SPDX-License-Identifier: MIT
#include "ui/controls/image_button.h"

#include "ui/look/artwork.h"
#include "ui/look/design_units.h"
#include "ui/look/style.h"

#include <QPainter>

#include <utility>

namespace Kelvaron {

namespace {
// Shows a picture that can be clicked and shrinks while held. For each repaint the target box
// starts as the whole widget, is replaced by the design size centred in it if one is set, and is
// then scaled for the press. Only the drawing shrinks; the clickable area stays the same.
constexpr qreal pressedScale = 0.92;  // the image gives a little under the finger
}

ImageButton::ImageButton(QString imagePath, QWidget* parent) : QAbstractButton(parent), imagePath_(std::move(imagePath))
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

void ImageButton::setImageSize(QSize designSize)
{
    imageSize_ = designSize;
    update();
}

QSize ImageButton::sizeHint() const { return imageSize_.isEmpty() ? dipSize(40, 40) : dipSize(imageSize_); }

void ImageButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF box = QRectF(rect());
    if (!imageSize_.isEmpty()) {
        const QSizeF size(dipF(imageSize_.width()), dipF(imageSize_.height()));
        box = QRectF(box.center() - QPointF(size.width() / 2, size.height() / 2), size);
    }
    if (isDown()) {
        const QSizeF size = box.size() * pressedScale;
        box = QRectF(box.center() - QPointF(size.width() / 2, size.height() / 2), size);
    }
    if (!isEnabled())
        painter.setOpacity(0.4);
    paintArtwork(painter, imagePath_, box);
    // A button that takes the focus (by Tab) shows it as the window's other
    // controls do: the thin blue ring.
    if (hasFocus()) {
        painter.setOpacity(1);
        painter.setPen(QPen(Style::focusRing, 1));
        painter.setBrush(Qt::NoBrush);
        const qreal radius = dipF(Style::listRadius);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }
}

}  // namespace Kelvaron
