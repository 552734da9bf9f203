// SPDX-License-Identifier: MIT
// Moves a borderless window when the user drags one of its handles (a bar,
// a label). The window system does the move where it can
// (QWindow::startSystemMove, also on Wayland); elsewhere the window follows
// the mouse. A child of a handle that is not a handle itself (the large title
// letter) does not start a move.
#pragma once

#include <QObject>
#include <QPoint>
#include <QSet>

class QWidget;

namespace Kelvaron {

class WindowDragger : public QObject {
    Q_OBJECT
public:
    explicit WindowDragger(QWidget* window);
    void attach(QWidget* handle);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    QSet<QObject*> handles_;
    bool following_ = false;  // moving by hand: the system move was not available
    QPoint grabOffset_;
};

}  // namespace Kelvaron
