// SPDX-License-Identifier: MIT
// Choose-only drop-down list (no typing): transparent field with a thin
// border that turns blue with the focus, slate text, a chevron, and a popup
// whose items are 30 design units high, dark like the window. It is a QComboBox.
// The wheel changes the choice only while the list has the focus.
//
//   auto *baudRate = new DropDownList(page);
//   baudRate->addItems({"1200", "2400", "4800", "9600"});
//   baudRate->setCurrentIndex(3);
#pragma once

#include <QComboBox>

namespace Kelvaron {

class DropDownList : public QComboBox {
    Q_OBJECT
public:
    explicit DropDownList(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};

}  // namespace Kelvaron
