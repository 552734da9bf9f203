// SPDX-License-Identifier: MIT
#include "ui/window/window_dragger.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace Kelvaron {

// Filters the mouse events of attached handles: a left press hands the move to the window system
// or, failing that, starts a drag that mouse moves carry on and a release ends.
WindowDragger::WindowDragger(QWidget* window) : QObject(window), window_(window) { }

// The top-left corner nearest `wanted` at which the whole window lies in the
// available area of the screen it is on (or would be on).
QPoint WindowDragger::keptOnScreen(QPoint wanted) const
{
    const QScreen* screen = QGuiApplication::screenAt(wanted + QPoint(window_->width() / 2, 0));
    if (!screen)
        screen = window_->screen();
    if (!screen)
        return wanted;
    const QRect area = screen->availableGeometry();
    const QSize frame = window_->frameGeometry().size();
    const int x = std::clamp(wanted.x(), area.left(), std::max(area.left(), area.right() + 1 - frame.width()));
    const int y = std::clamp(wanted.y(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height()));
    return {x, y};
}

void WindowDragger::attach(QWidget* handle)
{
    handles_.insert(handle);
    handle->installEventFilter(this);
}

bool WindowDragger::eventFilter(QObject* watched, QEvent* event)
{
    if (!handles_.contains(watched))
        return false;
    auto* handle = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        // A press that a child passed on (a label that ignores clicks) only counts on a handle.
        QWidget* hit = handle->childAt(mouse->position().toPoint());
        if (hit && !handles_.contains(hit))
            return false;
        // Where a window may place itself, it follows the mouse and stays
        // whole on its screen; on Wayland only the compositor moves windows.
        QWindow* window = window_->windowHandle();
        if (QGuiApplication::platformName() == QLatin1String("wayland") && window && window->startSystemMove())
            return true;
        following_ = true;
        grabOffset_ = mouse->globalPosition().toPoint() - window_->frameGeometry().topLeft();
        return true;
    }
    case QEvent::MouseMove:
        if (following_) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            window_->move(keptOnScreen(mouse->globalPosition().toPoint() - grabOffset_));
            return true;
        }
        return false;
    case QEvent::MouseButtonRelease:
        if (following_) {
            following_ = false;
            return true;
        }
        return false;
    default:
        return false;
    }
}

}  // namespace Kelvaron
