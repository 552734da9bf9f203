// SPDX-License-Identifier: MIT
// A scroll bar drawn flat in its palette's two colours: the groove (Window)
// and the handle (Button), with the arrows of the application's style in
// ButtonText. The Fusion style fills its groove and handle with gradients,
// which the raster engine hands to its thread pool; the debug page's bar is
// repainted at every frame while replies arrive, and that pool's waking and
// sleeping cost more than the text. Geometry, behaviour, keys and what
// screen readers hear stay the application style's: only the drawing differs.
#pragma once

#include <QProxyStyle>

class QScrollBar;

namespace Kelvaron {

class FlatScrollBarStyle : public QProxyStyle {
    Q_OBJECT
public:
    FlatScrollBarStyle();  // over a style of the application's kind

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
};

// Gives `bar` the flat look; the style lives as long as the bar.
void drawFlat(QScrollBar* bar);

}  // namespace Kelvaron
