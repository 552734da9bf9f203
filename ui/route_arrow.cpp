#include "ui/route_arrow.h"

#include "ui/style.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace Kelvaron {

namespace {
constexpr int chevrons = 4;
constexpr qreal aspect = 0.25;      // picture width over height
constexpr int stepMs = 650;         // one chevron moves to the place of the next
constexpr int frameMs = 33;
}

RouteArrow::RouteArrow(QWidget *strip) : QWidget(strip)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    ticker_.setTimerType(Qt::PreciseTimer);
    ticker_.setInterval(frameMs);
    connect(&ticker_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    clock_.start();
}

// Showing a page shows its children; hiding the page or the arrow hides them.
void RouteArrow::showEvent(QShowEvent *) { ticker_.start(); }
void RouteArrow::hideEvent(QHideEvent *) { ticker_.stop(); }

qreal RouteArrow::phase() const
{
    return qreal(clock_.elapsed() % stepMs) / stepMs;
}

void RouteArrow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // The picture, fitted into the box with its proportions kept.
    QSizeF picture(height() * aspect, height());
    if (picture.width() > width())
        picture = QSizeF(width(), width() / aspect);
    const QRectF box((width() - picture.width()) / 2, (height() - picture.height()) / 2,
                     picture.width(), picture.height());

    const qreal spacing = box.height() / chevrons;
    const qreal halfWidth = box.width() * 0.42;
    const qreal rise = box.width() * 0.38;
    const qreal core = box.width() * 0.13;
    for (int i = 0; i < chevrons + 1; ++i) {
        const qreal tipY = box.top() + (i - phase()) * spacing;  // moving up
        if (tipY < box.top() - rise || tipY > box.bottom())
            continue;
        // Fade in at the bottom and out at the top, so the loop has no seam.
        const qreal along = std::clamp((tipY - box.top()) / box.height(), 0.0, 1.0);
        const qreal strength = std::sin(along * M_PI);
        QPainterPath chevron;
        chevron.moveTo(box.center().x() - halfWidth, tipY + rise);
        chevron.lineTo(box.center().x(), tipY);
        chevron.lineTo(box.center().x() + halfWidth, tipY + rise);

        QColor glow = Style::routeArrow;
        glow.setAlphaF(0.28 * strength);
        painter.setPen(QPen(glow, core * 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(chevron);
        QColor line = Style::routeArrow.lighter(135);
        line.setAlphaF(strength);
        painter.setPen(QPen(line, core, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(chevron);
    }
}

}  // namespace Kelvaron
