// SPDX-License-Identifier: MIT
#include "ui/window/window_dragger.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace Kelvaron {

// Filters the mouse events of attached handles: a left press hands the move to the window system
// or, failing that, starts a drag that mouse moves carry on and a release ends.
WindowDragger::WindowDragger(QWidget* window) : QObject(window), window_(window) { }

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
        // A null hit means the handle's own bare area, so the drag goes ahead.
        if (hit && !handles_.contains(hit))
            return false;
        QWindow* window = window_->windowHandle();
        if (window && window->startSystemMove())
            return true;
        following_ = true;
        // Measured from the frame, as move() places the frame too: pressed at (130, 110) with the
        // frame at (100, 100), the offset is (30, 10), and a mouse at (200, 150) puts the frame at
        // (170, 140).
        grabOffset_ = mouse->globalPosition().toPoint() - window_->frameGeometry().topLeft();
        return true;
    }
    case QEvent::MouseMove:
        if (following_) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            window_->move(mouse->globalPosition().toPoint() - grabOffset_);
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
