// SPDX-License-Identifier: MIT
#include "ui/controls/rounded_button.h"

#include "ui/look/design_units.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <utility>

namespace Kelvaron {

// Draws the fill, accent line and focus ring of a button, then hands a prepared painter to the
// subclass for icon and text. Mouse, press and enabled changes lead to targetFill(), which picks a
// colour from the current state, and fill_ fades to it and triggers the repaints. Members are
// initialised in the order of their declaration, so look_ must stay declared before fill_, which
// reads its colour here.
RoundedButton::RoundedButton(const QString& text, QString iconPath, QSize iconSize, QWidget* parent)
    : QAbstractButton(parent), iconPath_(std::move(iconPath)), iconDesignSize_(iconSize), fill_(this, look_.fill)
{
    setText(text);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QAbstractButton::pressed, this, [this] { fadeToTarget(Style::pressFadeMs); });
    connect(this, &QAbstractButton::released, this, [this] { fadeToTarget(Style::hoverFadeMs); });
}

void RoundedButton::setLook(const Style::ButtonLook& look)
{
    look_ = look;
    // A jump repaints even if the fill is the same in both looks, so a changed line, radius or
    // text colour still appears.
    fill_.jumpTo(targetFill());
}

QColor RoundedButton::targetFill() const
{
    if (isDown())
        return look_.pressedFill;
    // A disabled button gives no hover response, though the mouse can still be over it.
    if (underMouse() && isEnabled())
        return look_.hoverFill;
    return look_.fill;
}

void RoundedButton::fadeToTarget(int durationMs) { fill_.fadeTo(targetFill(), durationMs); }

void RoundedButton::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    fadeToTarget(Style::hoverFadeMs);
}

void RoundedButton::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    fadeToTarget(Style::hoverFadeMs);
}

void RoundedButton::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    // Zero duration turns the fade into a jump: a button disabled under the mouse loses its hover
    // fill at once.
    if (event->type() == QEvent::EnabledChange)
        fadeToTarget(0);
}

void RoundedButton::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on the number pad carries the keypad modifier, so that one is masked out; with Ctrl,
    // Alt or Shift the key goes to the base class.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // Repeats from a held key are swallowed, so one long press gives one click.
        if (!event->isAutoRepeat())
            animateClick();  // shows the pressed look, then clicks
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

QColor RoundedButton::textColour() const { return underMouse() && isEnabled() ? look_.hoverText : look_.text; }

QSizeF RoundedButton::iconSizeF() const { return {dipF(iconDesignSize_.width()), dipF(iconDesignSize_.height())}; }

QRectF RoundedButton::iconRect(QPointF topLeft) const { return {topLeft, iconSizeF()}; }

void RoundedButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body = QRectF(rect());
    // The corner radius stops at half the height: a body 20 high with a radius of 14 gets 10,
    // which makes round ends.
    const qreal radius = std::min(dipF(look_.radius), body.height() / 2);
    QPainterPath shape;
    shape.addRoundedRect(body, radius, radius);
    painter.fillPath(shape, fill_.current());

    const bool hovered = underMouse() && isEnabled();
    if (!isDown() && (!hovered || look_.lineOnHover)) {
        painter.save();
        // The clip cuts the straight line to the rounded corners; restore() lifts it again, along
        // with the opacity, before the focus ring is drawn.
        painter.setClipPath(shape);
        const qreal line = dipF(Style::buttonLineWidth);
        if (!isEnabled())
            painter.setOpacity(Style::disabledContentOpacity);
        painter.fillRect(QRectF(body.left(), body.bottom() - line, body.width(), line), look_.line);
        painter.restore();
    }
    if (hasFocus()) {
        painter.setPen(QPen(Style::focusRing, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(body.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }
    if (!isEnabled())
        painter.setOpacity(Style::disabledContentOpacity);
    painter.setPen(textColour());
    painter.setFont(font());
    // The icon box sits at the origin and carries only the size; the subclass works out the
    // position.
    paintContent(painter, QRectF(QPointF(), iconSizeF()), body);
}

}  // namespace Kelvaron
