// SPDX-License-Identifier: MIT
// The one clock of the route arrows: a single timer moves every arrow on
// screen to its next picture, painting each at once (its visible band only).
// It runs only while some arrow is shown in a window that is neither
// minimised nor hidden: an idle program in the task bar wakes for nothing.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVector>

class QRect;
class QWidget;

namespace Kelvaron {

class ArrowTicker : public QObject {
    Q_OBJECT
public:
    static ArrowTicker& instance();

    void add(QWidget* arrow);     // the arrow is shown
    void remove(QWidget* arrow);  // hidden or gone
    bool drives(const QWidget* arrow) const;
    int frame() const;  // the picture of the loop to show now

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ArrowTicker(QObject* parent);
    void watchWindowOf(QWidget* arrow);
    void startOrStop();
    bool onScreen(const QWidget* arrow) const;
    static QRect band(const QWidget* arrow);
    void tick();

    QVector<QWidget*> arrows_;
    QVector<QPointer<QObject>> watched_;
    QTimer timer_;
    QElapsedTimer clock_;
};

}  // namespace Kelvaron
