// SPDX-License-Identifier: MIT
#include "ui/controls/underline_text_box.h"

#include "ui/look/design_units.h"
#include "ui/look/style.h"

#include <QFocusEvent>
#include <QPainter>
#include <QStringList>
#include <QStyleOptionFrame>

#include <algorithm>

namespace Kelvaron {

UnderlineTextBox::UnderlineTextBox(const QString& placeholder, QWidget* parent) : QLineEdit(parent)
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
    colours.setColor(QPalette::Disabled, QPalette::Text, Style::secondaryText);
    colours.setColor(QPalette::Disabled, QPalette::PlaceholderText, Style::secondaryText.darker(130));
    setPalette(colours);
    setTextMargins(0, 0, 0, dip(Style::underlineWidth));
    connect(this, &QLineEdit::textChanged, this, &UnderlineTextBox::showWholeValueInToolTip);
}

// Where QLineEdit draws its text: the contents less the text margins and
// its own small margin on each side.
QRect UnderlineTextBox::textArea() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    constexpr int lineEditMargin = 2;  // QLineEdit's horizontal margin
    return style()
        ->subElementRect(QStyle::SE_LineEditContents, &option, this)
        .marginsRemoved(textMargins())
        .adjusted(lineEditMargin, 0, -lineEditMargin, 0);
}

bool UnderlineTextBox::textCut() const
{
    return echoMode() == QLineEdit::Normal && fontMetrics().horizontalAdvance(text()) > textArea().width();
}

void UnderlineTextBox::showWholeValueInToolTip()
{
    QStringList said;
    if (textCut())
        said << text();
    if (!warning_.isEmpty())
        said << warning_;
    setToolTip(said.join(u'\n'));
}

void UnderlineTextBox::setMasked(bool masked) { setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal); }

QSize UnderlineTextBox::sizeHint() const { return dipSize(411, 36); }

void UnderlineTextBox::setHintLabel(QWidget* hint)
{
    // The QPointer reads as null once the label is destroyed; passing null gives the text its full
    // width back.
    if (hint_)
        hint_->removeEventFilter(this);
    hint_ = hint;
    if (hint_)
        hint_->installEventFilter(this);
    keepTextClearOfHint();
}

void UnderlineTextBox::setWarning(const QString& warning)
{
    if (warning == warning_)
        return;
    warning_ = warning;
    showWholeValueInToolTip();
    setAccessibleDescription(warning);
    update();
}

bool UnderlineTextBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == hint_) {
        switch (event->type()) {
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
        case QEvent::Move:
        case QEvent::Resize:
            keepTextClearOfHint();
            break;
        default:
            break;
        }
    }
    return QLineEdit::eventFilter(watched, event);
}

// The right text margin reaches from the hint's left edge, less a gap, to the
// box's right edge, so typed text scrolls before it would run under the hint.
void UnderlineTextBox::keepTextClearOfHint()
{
    int right = 0;
    if (hint_ && !hint_->isHidden()) {
        const int hintLeft = hint_->mapTo(hint_->window(), QPoint()).x() - mapTo(window(), QPoint()).x();
        right = std::clamp(width() - hintLeft + dip(Style::hintGap), 0, width());
    }
    const QMargins margins(0, 0, right, dip(Style::underlineWidth));
    if (textMargins() != margins)
        setTextMargins(margins);
    showWholeValueInToolTip();
}

void UnderlineTextBox::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Without the focus a value too long for the box is cut with an ellipsis,
    // so "http://192.168.50.2:8080/data" does not read as ending in ":80".
    if (!hasFocus() && textCut()) {
        const QRect area = textArea();
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
        painter.setFont(font());
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
    } else {
        painter.end();
        QLineEdit::paintEvent(event);
        painter.begin(this);
    }
    const bool active = isEnabled() && (hasFocus() || underMouse());
    const QColor line = !warning_.isEmpty() ? Style::underlineWarning
                        : active            ? Style::underlineActive
                        : isEnabled()       ? Style::underlineIdle
                                            : Style::underlineIdle.darker(150);
    const qreal thickness = dipF(Style::underlineWidth);
    painter.fillRect(QRectF(0, height() - thickness, width(), thickness), line);
}

void UnderlineTextBox::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Left for another control: the beginning is what identifies the value.
    // Not when the window is left or a menu opens, so the technician comes back
    // to the cursor where it was.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        home(false);
    update();
}

void UnderlineTextBox::enterEvent(QEnterEvent* event)
{
    QLineEdit::enterEvent(event);
    update();
}

void UnderlineTextBox::leaveEvent(QEvent* event)
{
    QLineEdit::leaveEvent(event);
    update();
}

void UnderlineTextBox::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    keepTextClearOfHint();
}

void UnderlineTextBox::moveEvent(QMoveEvent* event)
{
    // Moving the box changes its offset to the hint, yet the hint gets no event of its own.
    QLineEdit::moveEvent(event);
    keepTextClearOfHint();
}

}  // namespace Kelvaron
