// SPDX-License-Identifier: MIT
#include "ui/look/design_units.h"

#include <QApplication>
#include <QFont>
#include <QScreen>

#include <algorithm>

namespace Kelvaron {

namespace {

qreal& scaleOfLayout()
{
    static qreal scale = 1;
    return scale;
}

}  // namespace

qreal layoutScale() { return scaleOfLayout(); }

qreal fittingScale(QSize available, QSize window)
{
    if (window.isEmpty() || available.isEmpty())
        return 1;
    const qreal across = qreal(available.width()) / window.width();
    const qreal down = qreal(available.height()) / window.height();
    return std::min<qreal>({1.0, across, down});
}

qreal fitLayoutToScreen(QSize designWindowSize)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return layoutScale();
    scaleOfLayout() = 1;
    const qreal scale = fittingScale(screen->availableGeometry().size(), dipSize(designWindowSize));
    scaleOfLayout() = scale;
    if (scale < 1) {
        // The boxes with no font of their own (the replies) shrink with the rest.
        QFont font = QApplication::font();
        font.setPointSizeF(font.pointSizeF() * scale);
        QApplication::setFont(font);
    }
    return scale;
}

}  // namespace Kelvaron
