#include "ui/controls/underline_text_box.h"

#include "ui/design_units.h"
#include "ui/style.h"

#include <QFocusEvent>
#include <QPainter>

namespace Kelvaron {

UnderlineTextBox::UnderlineTextBox(const QString &placeholder, QWidget *parent) : QLineEdit(parent)
{
    setPlaceholderText(placeholder);
    setFrame(false);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setAttribute(Qt::WA_Hover);
    setFont(Style::font(Style::Face::CenturyGothic, 11));
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::transparent);
    colours.setColor(QPalette::Text, Style::textBoxText);
    colours.setColor(QPalette::PlaceholderText, Style::textBoxPlaceholder);
    colours.setColor(QPalette::Highlight, Style::underlineActive);
    colours.setColor(QPalette::HighlightedText, Qt::white);
    setPalette(colours);
    setTextMargins(0, 0, 0, dip(Style::underlineWidth));
}

void UnderlineTextBox::setMasked(bool masked) { setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal); }

QSize UnderlineTextBox::sizeHint() const { return dipSize(411, 36); }

void UnderlineTextBox::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    const bool active = hasFocus() || underMouse();
    const qreal line = dipF(Style::underlineWidth);
    painter.fillRect(QRectF(0, height() - line, width(), line),
                     active ? Style::underlineActive : Style::underlineIdle);
}

void UnderlineTextBox::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    update();
    emit focusLeft();
}

void UnderlineTextBox::enterEvent(QEnterEvent *event)
{
    QLineEdit::enterEvent(event);
    update();
}

void UnderlineTextBox::leaveEvent(QEvent *event)
{
    QLineEdit::leaveEvent(event);
    update();
}

}  // namespace Kelvaron
