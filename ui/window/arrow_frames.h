// SPDX-License-Identifier: MIT
// The pictures of a route arrow's loop, drawn once per size and strip colour
// and then only copied: stroking the glowing chevrons anew at every tick was
// most of what an idle home page cost.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QSize>

namespace Kelvaron::ArrowFrames {

// Pictures in one loop; one every 650 / 20 = 32.5 ms, as fast as the ticks.
constexpr int perLoop = 20;
constexpr int loopMs = 650;  // one chevron moves to the place of the next

// The picture `frame` (0 .. perLoop - 1) of an arrow box of `size`
// device-independent pixels, on the strip's colour.
QPixmap frame(QSize size, qreal devicePixelRatio, const QColor& strip, int frame);

}  // namespace Kelvaron::ArrowFrames
