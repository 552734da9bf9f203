// SPDX-License-Identifier: MIT
// Toggle switch: a pill-shaped on/off switch with a round white knob that
// slides; blue when on, grey-blue when off. A click flips it.
//
//   auto *dhcpSwitch = new ToggleSwitch(page);
//   connect(dhcpSwitch, &ToggleSwitch::toggled, page, &SettingsPage::applySwitchRule);
//   dhcpSwitch->setChecked(true);  // emits toggled() when the state changes
#pragma once

#include <QAbstractButton>
#include <QVariantAnimation>

namespace Kelvaron {

class ToggleSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit ToggleSwitch(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal knob_ = 0;  // 0 = off position, 1 = on position
    QVariantAnimation slide_;
};

}  // namespace Kelvaron
