// SPDX-License-Identifier: MIT
#include "ui/window/close_after_saves.h"

#include "ui/pages/saves_under_way.h"
#include "ui/window/error_report.h"

#include <QEvent>
#include <QWidget>

namespace Kelvaron {

// Holds back the window's close while saves are counted, then repeats it. The event filter
// swallows the close and sets closeWaiting_; saveFinished drops the wait on a failure or, at count
// 0, calls close(), which the filter then lets through.
CloseAfterSaves::CloseAfterSaves(QWidget& window, QWidget& note) : QObject(&window), window_(window), note_(note)
{
    SavesUnderWay& saves = SavesUnderWay::instance();
    connect(&saves, &SavesUnderWay::saveFinished, this, &CloseAfterSaves::saveFinished);
    connect(&saves, &SavesUnderWay::unseenFailure, this,
            [this](const QString& what, const QString& why) { showErrorReport(&window_, what, why); });
    window.installEventFilter(this);
}

bool CloseAfterSaves::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &window_ && event->type() == QEvent::Close && SavesUnderWay::instance().count() > 0) {
        setCloseWaiting(true);
        // Ignoring the event refuses the close; returning true keeps it from the window's own
        // handler.
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// A failed save keeps the window open with its failure shown; a close asked
// again then closes it.
void CloseAfterSaves::saveFinished(bool saved)
{
    if (!closeWaiting_)
        return;
    if (!saved) {
        setCloseWaiting(false);
        return;
    }
    // Relies on count() already leaving out the finished save: with two under way, the first
    // success reads 1 and the wait goes on.
    if (SavesUnderWay::instance().count() == 0) {
        setCloseWaiting(false);
        window_.close();
    }
}

void CloseAfterSaves::setCloseWaiting(bool waiting)
{
    closeWaiting_ = waiting;
    note_.setVisible(waiting);
}

}  // namespace Kelvaron
