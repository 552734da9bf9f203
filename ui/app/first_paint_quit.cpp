// SPDX-License-Identifier: MIT
#include "ui/app/first_paint_quit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace Kelvaron {

namespace {

// The moment the benchmark calls the first frame: the first queued call after the
// first paint runs once the whole paint (the window and its children) and the
// flush of the backing store to the platform have returned to the event loop.
void stampFirstFrame()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const char* fdText = std::getenv("KELVARON_FIRST_PAINT_FD");
    if (!fdText)
        return;
    char line[32];
    const int length =
        std::snprintf(line, sizeof line, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    const int fd = std::atoi(fdText);
    // The harness reads it after the exit; a failed write only leaves the run unmeasured.
    [[maybe_unused]] const ssize_t written = ::write(fd, line, static_cast<size_t>(length));
    ::close(fd);
}

class FirstPaintWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // Queued before anything the window queues from its own paint (the
            // port listing), so the stamp is the end of the frame and nothing later.
            QMetaObject::invokeMethod(
                qApp,
                [] {
                    stampFirstFrame();
                    QCoreApplication::quit();
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};

}  // namespace

void quitAfterFirstPaint(QWidget* window) { window->installEventFilter(new FirstPaintWatcher(window)); }

void atFirstPaint(QWidget* window) { quitAfterFirstPaint(window); }

}  // namespace Kelvaron
