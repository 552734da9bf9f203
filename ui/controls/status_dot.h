// SPDX-License-Identifier: MIT
// Status dot beside the connection label: a small rounded patch of colour
// without text or action. The serial link sets its fill and visibility.
//
//   conStatus->setFill(Style::statusGreen);
//   conStatus->show();
#pragma once

#include <QColor>
#include <QWidget>

namespace Kelvaron {

class StatusDot : public QWidget {
    Q_OBJECT
public:
    explicit StatusDot(QWidget* parent = nullptr);
    void setFill(const QColor& fill);
    QColor fill() const { return fill_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
};

}  // namespace Kelvaron
