// SPDX-License-Identifier: MIT
// The shared body of the action button and the tile: a rounded, filled button
// whose fill fades to the hover colour under the mouse and to the pressed
// colour while held, with an accent line along its bottom edge. It draws no
// content of its own; ActionButton and Tile draw their icon and text.
// With the focus, Enter presses it as Space does.
#pragma once

#include "ui/controls/colour_fade.h"
#include "ui/look/style.h"

#include <QAbstractButton>
#include <QSize>
#include <QString>

namespace Kelvaron {

class RoundedButton : public QAbstractButton {
    Q_OBJECT
public:
    void setLook(const Style::ButtonLook& look);
    const Style::ButtonLook& look() const { return look_; }
    QColor currentFill() const { return fill_.current(); }

protected:
    // iconSize in design units.
    RoundedButton(const QString& text, QString iconPath, QSize iconSize, QWidget* parent);

    // Draws the icon and the text inside the body; opacity is already set for a disabled button.
    virtual void paintContent(QPainter& painter, const QRectF& iconBox, const QRectF& body) = 0;
    QRectF iconRect(QPointF topLeft) const;
    QColor textColour() const;
    const QString& iconPath() const { return iconPath_; }
    QSizeF iconSizeF() const;

    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QColor targetFill() const;
    void fadeToTarget(int durationMs);

    Style::ButtonLook look_ = Style::actionButton;
    QString iconPath_;
    QSize iconDesignSize_;
    ColourFade fill_;
};

}  // namespace Kelvaron
