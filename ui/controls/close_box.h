// SPDX-License-Identifier: MIT
// Close box of the top bar: a cross on a dark square that turns red under the
// mouse and black while pressed. Connect its click to whatever closes.
//
//   auto *box = new CloseBox(topBar);
//   connect(box, &CloseBox::clicked, window, &QWidget::close);
#pragma once

#include "ui/controls/colour_fade.h"

#include <QAbstractButton>

namespace Kelvaron {

class CloseBox : public QAbstractButton {
    Q_OBJECT
public:
    explicit CloseBox(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void fadeToTarget(int durationMs);

    ColourFade fill_;
};

}  // namespace Kelvaron
