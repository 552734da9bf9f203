// SPDX-License-Identifier: MIT
// Benchmark builds (KELVARON_QUIT_AT_FIRST_PAINT): the program quits as soon as
// the main window has painted its first frame, so start-up can be timed. The
// minimal window of bench/ uses the same hook, so both are timed alike.
#pragma once

class QWidget;

namespace Kelvaron {

// What the program does at its window's first frame: the build picks it
// (ui/CMakeLists.txt): quitAfterFirstPaint in a benchmark build
// (first_paint_quit.cpp), nothing otherwise (first_paint_ignored.cpp).
void atFirstPaint(QWidget* window);

// When the window's first frame is painted and flushed, writes the CLOCK_MONOTONIC
// time in nanoseconds ("<ns>\n") to the file descriptor named by
// KELVARON_FIRST_PAINT_FD (set only by bench/bench_startup), then quits.
void quitAfterFirstPaint(QWidget* window);

}  // namespace Kelvaron
