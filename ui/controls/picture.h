// SPDX-License-Identifier: MIT
// Picture: an image without behaviour (the page icons, the DHCP pictures),
// scaled to fit with its proportions kept; it takes no focus.
//
//   auto *pictureBox1 = new Picture(":/icons/ethernet-plug.svg", page);
//   layout->place(pictureBox1, QRect(428, 16, 63, 45), Anchor::TopRight);
#pragma once

#include <QString>
#include <QWidget>

namespace Kelvaron {

class Picture : public QWidget {
    Q_OBJECT
public:
    explicit Picture(QString imagePath, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString imagePath_;
};

}  // namespace Kelvaron
