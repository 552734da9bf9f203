// SPDX-License-Identifier: MIT
#include "ui/window/arrow_ticker.h"

#include "ui/window/arrow_frames.h"

#include <QCoreApplication>
#include <QEvent>
#include <QRect>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace Kelvaron {

// One for the application, released with it.
ArrowTicker& ArrowTicker::instance()
{
    static QPointer<ArrowTicker> ticker;
    if (!ticker)
        ticker = new ArrowTicker(QCoreApplication::instance());
    return *ticker;
}

ArrowTicker::ArrowTicker(QObject* parent) : QObject(parent)
{
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(ArrowFrames::loopMs / ArrowFrames::perLoop);
    connect(&timer_, &QTimer::timeout, this, &ArrowTicker::tick);
    clock_.start();
}

void ArrowTicker::add(QWidget* arrow)
{
    if (!arrows_.contains(arrow))
        arrows_.append(arrow);
    watchWindowOf(arrow);
    startOrStop();
}

void ArrowTicker::remove(QWidget* arrow)
{
    arrows_.removeAll(arrow);
    startOrStop();
}

bool ArrowTicker::drives(const QWidget* arrow) const { return timer_.isActive() && onScreen(arrow); }

int ArrowTicker::frame() const
{
    return int(clock_.elapsed() % ArrowFrames::loopMs) * ArrowFrames::perLoop / ArrowFrames::loopMs;
}

// Minimising changes the window's state; a hidden or unmapped window is no
// longer exposed. Either may come without any event to the arrows themselves.
void ArrowTicker::watchWindowOf(QWidget* arrow)
{
    QWidget* window = arrow->window();
    QObject* targets[] = {window, window->windowHandle()};
    for (QObject* target : targets) {
        if (!target || watched_.contains(target))
            continue;
        watched_.removeAll(nullptr);
        watched_.append(target);
        target->installEventFilter(this);
    }
}

bool ArrowTicker::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::WindowStateChange:  // the new state is set before the event
    case QEvent::Expose:             // and so is the exposure
        startOrStop();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool ArrowTicker::onScreen(const QWidget* arrow) const
{
    const QWidget* window = arrow->window();
    const QWindow* handle = window->windowHandle();
    return arrow->isVisible() && !(window->windowState() & Qt::WindowMinimized) && handle && handle->isExposed();
}

void ArrowTicker::startOrStop()
{
    const bool any = std::any_of(arrows_.begin(), arrows_.end(), [this](QWidget* arrow) { return onScreen(arrow); });
    if (any && !timer_.isActive())
        timer_.start();
    else if (!any)
        timer_.stop();
}

// The part of an arrow its strip lets through: all a tick changes on screen.
QRect ArrowTicker::band(const QWidget* arrow)
{
    const QWidget* strip = arrow->parentWidget();
    return strip ? arrow->rect() & QRect(arrow->mapFromParent(QPoint(0, 0)), strip->size()) : arrow->rect();
}

// Each arrow on screen is painted now, its band only: no update request goes
// through the event queue, and nothing under the arrow (it is opaque) is
// painted again.
void ArrowTicker::tick()
{
    for (QWidget* arrow : std::as_const(arrows_)) {
        if (onScreen(arrow))
            arrow->repaint(band(arrow));
    }
}

}  // namespace Kelvaron
