// SPDX-License-Identifier: MIT
// Spin box for whole numbers: black text on a white field with a silver
// border, dark up and down buttons with white arrows. It is a QSpinBox.
// The wheel changes the value only while the box has the focus.
//
//   auto *dBm = new SpinBox(page);
//   dBm->setRange(0, 30);
//   dBm->setValue(20);
#pragma once

#include <QSpinBox>

namespace Kelvaron {

class SpinBox : public QSpinBox {
    Q_OBJECT
public:
    explicit SpinBox(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};

}  // namespace Kelvaron
