// SPDX-License-Identifier: MIT
// Idle: the program on its home page (the route arrows move), against
// the minimal window: one borderless window of the same size that draws
// nothing, in the same process, the two taking turns. Then the window
// minimised: every timer event and every paint of the process is counted.
// Usage: bench_idle <platform label>   (the platform comes from the environment)
#include "bench/bench_home.h"
#include "bench/other_process_cpu.h"
#include "bench/process_usage.h"
#include "bench/side_by_side.h"
#include "ui/app/application.h"
#include "ui/window/arrow_frames.h"
#include "ui/window/design.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWindow>

#include <string>
#include <vector>

using namespace Kelvaron;
using namespace Kelvaron::Bench;

namespace {

void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool exposedWithin(QWidget& window, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && clock.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return window.windowHandle() && window.windowHandle()->isExposed();
}

// The CPU time of the whole process and of the X server (when the run has one
// of its own) over the wall time: what the program costs the machine.
double usedSeconds() { return cpuSeconds() + xServerCpuSeconds(); }

// The CPU share while `window` alone is shown.
double idleShare(QWidget& window, QWidget& other, int ms)
{
    other.hide();
    window.show();
    if (!exposedWithin(window, 5000))
        return -1;
    runFor(500);  // the first frames and whatever the show queued
    const double cpuBefore = usedSeconds();
    const auto start = Clock::now();
    runFor(ms);
    return (usedSeconds() - cpuBefore) / secondsSince(start);
}

// The share of a timer at the arrows' pace in the minimal window: doing
// nothing, or painting a band of an arrow's size at each tick.
double tickShare(QWidget& window, QWidget& other, int ms, bool paint)
{
    QWidget band(&window);
    band.setAttribute(Qt::WA_OpaquePaintEvent);
    band.setGeometry(100, 100, 7, 97);
    band.setAutoFillBackground(true);
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    ticks.setInterval(ArrowFrames::loopMs / ArrowFrames::perLoop);
    QObject::connect(&ticks, &QTimer::timeout, &band, [&band, paint] {
        if (paint)
            band.repaint();
    });
    ticks.start();
    const double share = idleShare(window, other, ms);
    window.hide();
    return share;
}

// Counts what wakes the process: timer events to any object and paints.
class WakeCounter : public QObject {
public:
    int timers = 0;
    int paints = 0;
    QString receivers;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() == QEvent::Timer) {
            const QString name = QString::fromLatin1(receiver->metaObject()->className());
            receivers += name + ' ';
            // Qt's pixmap cache flushes itself a few times after use and stops.
            if (name != "QPMCache")
                ++timers;
        } else if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    const std::string label = argc > 1 ? argv[1] : "offscreen";
    BenchHome home(("idle-" + label).c_str());
    QApplication app(argc, argv);
    setUpApplication(app);
    constexpr int rounds = 4, measureMs = 2500, minimisedMs = 5000;

    design program;
    QWidget minimal(nullptr, Qt::Window | Qt::FramelessWindowHint);
    minimal.setFixedSize(program.size());
    std::vector<double> programShares, minimalShares, ratios;
    for (int round = 0; round < rounds; ++round) {
        double p, m;
        if (round % 2 == 0) {
            m = idleShare(minimal, program, measureMs);
            p = idleShare(program, minimal, measureMs);
        } else {
            p = idleShare(program, minimal, measureMs);
            m = idleShare(minimal, program, measureMs);
        }
        if (p < 0 || m < 0) {
            for (const char* name : {"idle_cpu", "idle_cpu_vs_minimal", "minimised_ticks"})
                printMissing(std::string(name) + "_" + label, "a window was never exposed");
            return 1;
        }
        programShares.push_back(p);
        minimalShares.push_back(m);
        ratios.push_back(m > 0 ? p / m : 0);
    }
    double programSum = 0, minimalSum = 0;
    for (std::size_t i = 0; i < programShares.size(); ++i) {
        programSum += programShares[i];
        minimalSum += minimalShares[i];
    }
    const double programShare = programSum / rounds, minimalShare = minimalSum / rounds;

    // What the arrows' pace costs before any drawing: the minimal window shown
    // and a timer at the arrows' interval that does nothing, then one that
    // paints a small opaque widget in it (an arrow's band) at each tick. No
    // moving arrow can cost less than the first.
    const double bareTicks = tickShare(minimal, program, measureMs, false);
    const double paintedTicks = tickShare(minimal, program, measureMs, true);

    minimal.hide();
    program.show();
    runFor(500);
    program.showMinimized();
    runFor(300);
    WakeCounter wakes;
    app.installEventFilter(&wakes);
    const double cpuBefore = usedSeconds();
    const auto start = Clock::now();
    runFor(minimisedMs);
    const double minimisedShare = (usedSeconds() - cpuBefore) / secondsSince(start);
    app.removeEventFilter(&wakes);
    // The benchmark's own single-shot timer that ends the wait is one of them.
    const int ticks = wakes.timers - 1;

    printInfo("idle_%s: CPU of the whole process%s over wall time on the home page %.3f %%, minimal window %.3f %% "
              "(%d alternating rounds of %.1f s each, mean); minimised for %.0f s: %.3f %%, %d timer events, "
              "%d paints (timer events to: %s)",
              label.c_str(), xServerPid() > 0 ? " and the X server" : "", programShare * 100, minimalShare * 100,
              rounds, measureMs / 1000.0, minimisedMs / 1000.0, minimisedShare * 100, ticks, wakes.paints,
              qPrintable(wakes.receivers.trimmed()));
    // The X server's share is counted where there is one.
    printInfo("idle_%s: the arrows' pace without the arrows, in the minimal window: a timer every %d ms that does "
              "nothing %.3f %%, one that paints a band of an arrow's size %.3f %% (one round of %.1f s each)",
              label.c_str(), ArrowFrames::loopMs / ArrowFrames::perLoop, bareTicks * 100, paintedTicks * 100,
              measureMs / 1000.0);
    printFigure("idle_cpu_" + label, programShare * 100, "% of a core", "<=", xServerPid() > 0 ? 0.25 : 0.15, 3);
    printFigure("idle_cpu_vs_minimal_" + label, minimalShare > 0 ? programShare / minimalShare : 0, "x", "<=", 2);
    printFigure("minimised_ticks_" + label, ticks, "timer events", "<=", 0, 0);
    return 0;
}
