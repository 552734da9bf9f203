// SPDX-License-Identifier: MIT
// Positions and sizes of the window are drawn in design units: pixels of a
// layout at 144 dpi. Qt works in device-independent pixels (96 dpi), so one
// design unit is two-thirds of a pixel; Qt's own high-DPI scaling does the rest.
// This is the only place that converts. Where the window would not fit its
// screen at the toolkit's scale, the layout scale shrinks every position, size
// and font by one factor, set before the window is built, so the window is
// drawn smaller and still crisp (design_units.cpp).
//
//   widget->setGeometry(dipRect(12, 52, 886, 685));
//   icon = dipSize(20, 20);
#pragma once

#include <QRect>
#include <QSize>
#include <QtGlobal>

namespace Kelvaron {

// 1 unless fitLayoutToScreen shrank it; at most 1.
qreal layoutScale();

inline qreal dipF(qreal designUnits) { return designUnits * 2 / 3.0 * layoutScale(); }
inline int dip(int designUnits) { return qRound(dipF(designUnits)); }
inline QSize dipSize(int w, int h) { return {dip(w), dip(h)}; }
inline QSize dipSize(QSize design) { return dipSize(design.width(), design.height()); }
inline QRect dipRect(int x, int y, int w, int h) { return {dip(x), dip(y), dip(w), dip(h)}; }
inline QRect dipRect(QRect design) { return dipRect(design.x(), design.y(), design.width(), design.height()); }

// The largest layout scale, at most 1, at which `window` (in pixels at scale
// 1) fits `available`.
qreal fittingScale(QSize available, QSize window);
// Sets the layout scale at which a window of `designWindowSize` design units
// fits the primary screen's available area, and gives it. Before the window is
// built; the program's start-up calls it, tests that build a window choose.
qreal fitLayoutToScreen(QSize designWindowSize);

}  // namespace Kelvaron
