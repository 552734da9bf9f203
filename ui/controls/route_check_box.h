// SPDX-License-Identifier: MIT
// The green square check box of the route tiles: a small rounded square,
// solid green when checked, grey-blue when not; the whole square takes the
// click. It is a QCheckBox, so toggled() and the usual API apply.
//
//   auto *checkWifi = new RouteCheckBox(panel2);
//   connect(checkWifi, &QCheckBox::toggled, window, &design::checkWifi_CheckedChanged);
//   checkWifi->setChecked(true);  // runs the handler, as a click would
#pragma once

#include <QCheckBox>

namespace Kelvaron {

class RouteCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit RouteCheckBox(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool hitButton(const QPoint& pos) const override;
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace Kelvaron
