// SPDX-License-Identifier: MIT
// The pictures of a route arrow's loop, drawn once per size and strip colour
// and then only copied: stroking the glowing chevrons anew at every tick was
// most of what an idle home page cost.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QSize>

namespace Kelvaron::ArrowFrames {

// Pictures in one loop, one a tick: one every 65 ms. Each tick wakes the
// program, which is most of its cost; twice as many ticks doubled an idle
// home page's CPU (to about 1 % of a core under X) for steps of 1.2 instead of
// 2.4 pixels on a band 7 pixels wide.
constexpr int perLoop = 10;
constexpr int loopMs = 650;  // one chevron moves to the place of the next

// The picture `frame` (0 .. perLoop - 1) of an arrow box of `size`
// device-independent pixels, on the strip's colour.
QPixmap frame(QSize size, qreal devicePixelRatio, const QColor& strip, int frame);

}  // namespace Kelvaron::ArrowFrames
