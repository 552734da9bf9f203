// SPDX-License-Identifier: MIT
#include "ui/window/route_strip.h"

#include <QPainter>

namespace Kelvaron {

// Paints one plain segment of a route line in a colour that can change, repainting only when it
// really does.
RouteStrip::RouteStrip(const QColor& colour, QWidget* parent) : QWidget(parent), colour_(colour) { }

void RouteStrip::setColour(const QColor& colour)
{
    // Switching from Wi-Fi to LoRa sets the Ethernet strips grey again; this spares them a
    // repaint.
    if (colour == colour_)
        return;
    colour_ = colour;
    update();
}

void RouteStrip::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), colour_); }

}  // namespace Kelvaron
