// SPDX-License-Identifier: MIT
#include "ui/pages/input_hold.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace Kelvaron {

namespace {

bool isInput(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const int key = static_cast<const QKeyEvent&>(event).key();
        return key != Qt::Key_Tab && key != Qt::Key_Backtab;
    }
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

}  // namespace

// The application's filter sees an event before the widget it is for, and
// before that widget's own parts pass it on to each other.
InputHold::InputHold(std::vector<QWidget*> held, QWidget* open) : held_(std::move(held)), open_(open)
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool InputHold::holds(const QWidget* widget) const
{
    for (; widget; widget = widget->parentWidget()) {
        if (widget == open_)
            return false;
        if (std::find(held_.begin(), held_.end(), widget) != held_.end())
            return true;
    }
    return false;
}

bool InputHold::eventFilter(QObject* watched, QEvent* event)
{
    if (watched->isWidgetType() && isInput(*event) && holds(static_cast<QWidget*>(watched))) {
        event->accept();  // taken here: not passed on to the page beneath
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace Kelvaron
