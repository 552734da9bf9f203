// SPDX-License-Identifier: MIT
#include "ui/window/flat_scroll_bar.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionSlider>

namespace Kelvaron {

// Paints scroll bars as flat palette fills with arrows and leaves every other complex control to
// the base style. drawFlat gives a bar its own instance of this style. The base is created from
// the application style's name, because a proxy handed the style object itself would take
// ownership of it.
FlatScrollBarStyle::FlatScrollBarStyle() : QProxyStyle(QApplication::style()->name()) { }

void FlatScrollBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                            QPainter* painter, const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    // An option of another type casts to null and also goes to the base style.
    if (control != CC_ScrollBar || !bar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // Opaque solid fills: the raster engine fills them itself, on the spot.
    painter->fillRect(bar->rect, bar->palette.window());
    if (bar->subControls & SC_ScrollBarSlider)
        painter->fillRect(subControlRect(control, bar, SC_ScrollBarSlider, widget), bar->palette.button());
    const bool vertical = bar->orientation == Qt::Vertical;
    const struct {
        SubControl button;
        PrimitiveElement arrow;
    } ends[] = {{SC_ScrollBarSubLine, vertical ? PE_IndicatorArrowUp : PE_IndicatorArrowLeft},
                {SC_ScrollBarAddLine, vertical ? PE_IndicatorArrowDown : PE_IndicatorArrowRight}};
    for (const auto& end : ends) {
        // Only the parts asked for in subControls are drawn, as with the slider above.
        if (!(bar->subControls & end.button))
            continue;
        // The copy keeps the bar's state and palette; only its rectangle is narrowed to the
        // button, so the arrow is drawn inside it.
        QStyleOption arrow = *bar;
        arrow.rect = subControlRect(control, bar, end.button, widget);
        drawPrimitive(end.arrow, &arrow, painter, widget);
    }
}

void drawFlat(QScrollBar* bar)
{
    auto* style = new FlatScrollBarStyle;
    // setStyle does not take ownership, so the bar as parent is what deletes the style.
    style->setParent(bar);
    bar->setStyle(style);
    // The bar paints every pixel of itself: nothing under it is painted first.
    bar->setAttribute(Qt::WA_OpaquePaintEvent);
}

}  // namespace Kelvaron
