// SPDX-License-Identifier: MIT
#include "ui/window/route_arrow.h"

#include "ui/window/arrow_frames.h"
#include "ui/window/arrow_ticker.h"
#include "ui/window/route_strip.h"

#include <QPainter>

namespace Kelvaron {

// Each picture covers the whole box on the strip's colour, so nothing under
// the arrow is painted again at each tick.
RouteArrow::RouteArrow(QWidget* strip) : QWidget(strip)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

RouteArrow::~RouteArrow() { ArrowTicker::instance().remove(this); }

bool RouteArrow::isAnimating() const { return ArrowTicker::instance().drives(this); }

// Showing a page shows its children; hiding the page or the arrow hides them.
void RouteArrow::showEvent(QShowEvent*) { ArrowTicker::instance().add(this); }
void RouteArrow::hideEvent(QHideEvent*) { ArrowTicker::instance().remove(this); }

void RouteArrow::paintEvent(QPaintEvent*)
{
    const auto* strip = qobject_cast<const RouteStrip*>(parentWidget());
    const QColor background = strip ? strip->colour() : palette().color(QPalette::Window);
    QPainter(this).drawPixmap(
        0, 0, ArrowFrames::frame(size(), devicePixelRatioF(), background, ArrowTicker::instance().frame()));
}

}  // namespace Kelvaron
