// SPDX-License-Identifier: MIT
// The moving arrow of a route line: four glowing blue chevrons pointing up,
// travelling upward in a loop. Its picture (four times as high as wide) is
// fitted into the arrow's box with its proportions kept; the arrow is a child
// of its strip, which clips it to a narrow band of the chevrons' tips.
// It animates only while it is actually on screen (ArrowTicker).
#pragma once

#include <QWidget>

namespace Kelvaron {

class RouteArrow : public QWidget {
    Q_OBJECT
public:
    explicit RouteArrow(QWidget* strip);
    ~RouteArrow() override;
    bool isAnimating() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};

}  // namespace Kelvaron
