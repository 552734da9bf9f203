// SPDX-License-Identifier: MIT
// The floor of the start-up figure: the least a Qt Widgets program does to put a
// borderless window of the main window's size on screen. It stamps its first
// painted frame and quits with the program's own hook (ui/app/first_paint_quit.cpp),
// so floor and program are timed at the same moment.
#include "ui/app/first_paint_quit.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowFlags(Qt::FramelessWindowHint);
    window.setFixedSize(607, 539);  // 910 x 808 design units at 96 dpi
    Kelvaron::quitAfterFirstPaint(&window);
    window.show();
    return app.exec();
}
