// SPDX-License-Identifier: MIT
// Choose-only drop-down list (no typing): transparent field with a thin
// border that turns blue with the focus, slate text, a chevron, and a popup
// whose items are 30 design units high, dark like the window. It is a QComboBox.
// The wheel changes the choice only while the list has the focus.
// choiceSettled() tells the choice the technician rests on: at once for one
// made in the popup or by the program, after a pause for one reached by
// moving through the closed list (arrow keys, wheel), so that the items
// passed on the way count for nothing. settle() counts a choice still
// resting at once: for a press that needs the choice shown (CONFIGURE).
//
//   auto *baudRate = new DropDownList(page);
//   baudRate->addItems({"1200", "2400", "4800", "9600"});
//   baudRate->setCurrentIndex(3);
#pragma once

#include <QComboBox>
#include <QTimer>

#include <chrono>

namespace Kelvaron {

class DropDownList : public QComboBox {
    Q_OBJECT
public:
    explicit DropDownList(QWidget* parent = nullptr);
    QSize sizeHint() const override;

    // How long a choice reached on the closed list must rest to count.
    static constexpr std::chrono::milliseconds settleTime{600};

    // The choice still resting, if any, counts now (choiceSettled()).
    void settle();

signals:
    void choiceSettled();

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void currentChanged();

    bool browsing_ = false;  // the change under way comes from the closed list
    QTimer settleTimer_;
};

}  // namespace Kelvaron
