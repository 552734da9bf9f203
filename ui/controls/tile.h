// SPDX-License-Identifier: MIT
// Tile of the home page: a rounded button with a 52 x 52 icon above its text.
//
//   auto *wifiBtn = new Tile("WI-FI", ":/icons/wifi.svg", panel);
//   wifiBtn->setFont(Style::font(Style::Face::SegoeUILight, 11.75));
//
// A disabled tile draws its icon and text faded and takes no clicks.
#pragma once

#include "ui/controls/rounded_button.h"

namespace Kelvaron {

class Tile : public RoundedButton {
    Q_OBJECT
public:
    Tile(const QString& text, const QString& iconPath, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintContent(QPainter& painter, const QRectF& iconBox, const QRectF& body) override;
};

}  // namespace Kelvaron
