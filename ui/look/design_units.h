// SPDX-License-Identifier: MIT
// Positions and sizes of the window are drawn in design units: pixels of a
// layout at 144 dpi. Qt works in device-independent pixels (96 dpi), so one
// design unit is two-thirds of a pixel; Qt's own high-DPI scaling does the rest.
// This is the only place that converts.
//
//   widget->setGeometry(dipRect(12, 52, 886, 685));
//   icon = dipSize(20, 20);
#pragma once

#include <QRect>
#include <QSize>
#include <QtGlobal>

namespace Kelvaron {

inline int dip(int designUnits) { return qRound(designUnits * 2 / 3.0); }
inline qreal dipF(qreal designUnits) { return designUnits * 2 / 3.0; }
inline QSize dipSize(int w, int h) { return {dip(w), dip(h)}; }
inline QSize dipSize(QSize design) { return dipSize(design.width(), design.height()); }
inline QRect dipRect(int x, int y, int w, int h) { return {dip(x), dip(y), dip(w), dip(h)}; }
inline QRect dipRect(QRect design) { return dipRect(design.x(), design.y(), design.width(), design.height()); }

}  // namespace Kelvaron
