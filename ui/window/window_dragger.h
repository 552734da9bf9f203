// SPDX-License-Identifier: MIT
// Moves a borderless window when the user drags one of its handles (a bar,
// a label). On Wayland the compositor does the move (QWindow::startSystemMove),
// as only it can; elsewhere the window follows the mouse and stays whole in
// its screen's available area, which a window manager's move does not keep.
// A child of a handle that is not a handle itself (the large title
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
    QPoint keptOnScreen(QPoint wanted) const;

    QWidget* window_;
    QSet<QObject*> handles_;
    bool following_ = false;  // moving by hand
    QPoint grabOffset_;
};

}  // namespace Kelvaron
