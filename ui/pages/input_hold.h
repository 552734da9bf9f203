// SPDX-License-Identifier: MIT
// Keeps the technician's input away from some widgets for its life, without
// changing their look: keys, clicks, the wheel, context menus and drops
// meant for one of them, or for a part of one, are dropped. Tab still moves
// the focus; `open`, one of them, still takes everything.
//
//   InputHold hold({ssid, password, saveDataBtn, back}, back);  // the load waits
#pragma once

#include <QObject>

#include <vector>

class QWidget;

namespace Kelvaron {

class InputHold : public QObject {
public:
    InputHold(std::vector<QWidget*> held, QWidget* open);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool holds(const QWidget* widget) const;

    std::vector<QWidget*> held_;
    QWidget* open_;
};

}  // namespace Kelvaron
