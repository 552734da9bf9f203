// SPDX-License-Identifier: MIT
// How long the event loop was kept from turning while the benchmark waited.
#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace Kelvaron::Bench {

// Runs the event loop with a 1 ms precise timer that records its worst lateness,
// until `done` says so or the time-out passes. Returns false on the time-out.
class StallWatch {
public:
    bool runUntil(const std::function<bool()>& done, int timeoutMs)
    {
        QEventLoop loop;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        tick.setInterval(1);
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0;
        bool finished = false;
        QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
            const qint64 now = clock.nsecsElapsed();
            worstLatenessMs_ = std::max(worstLatenessMs_, (now - last) / 1e6 - 1.0);
            last = now;
            if (done()) {
                finished = true;
                loop.quit();
            } else if (now > qint64(timeoutMs) * 1000000) {
                loop.quit();
            }
        });
        tick.start();
        loop.exec();
        return finished;
    }
    double worstLatenessMs() const { return worstLatenessMs_; }

private:
    double worstLatenessMs_ = 0;
};

}  // namespace Kelvaron::Bench
