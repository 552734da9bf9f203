// SPDX-License-Identifier: MIT
// One filled strip of a connection line on the home page: green while its
// line is part of the route, dark grey otherwise. It holds the line's arrow,
// which it clips.
#pragma once

#include <QColor>
#include <QWidget>

namespace Kelvaron {

class RouteStrip : public QWidget {
    Q_OBJECT
public:
    RouteStrip(const QColor& colour, QWidget* parent);
    void setColour(const QColor& colour);
    QColor colour() const { return colour_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_;
};

}  // namespace Kelvaron
