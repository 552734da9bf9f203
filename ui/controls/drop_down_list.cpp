// SPDX-License-Identifier: MIT
#include "ui/controls/drop_down_list.h"

#include "ui/look/design_units.h"
#include "ui/look/style.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>
#include <QWheelEvent>

namespace Kelvaron {

namespace {

// Gives a combo box its own look in two parts. The constructor dresses the popup once, through
// palettes, a font and this delegate, which fixes the row height and leaves width and drawing to
// its base class. The closed field is drawn by hand in paintEvent(), while choosing an item and
// opening the popup stay with QComboBox.
class ItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), dip(Style::listItemHeight)};
    }
};

}  // namespace

DropDownList::DropDownList(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    setFocusPolicy(Qt::StrongFocus);
    setFont(Style::font(Style::Face::SegoeUI, 10));
    setCursor(Qt::PointingHandCursor);
    setItemDelegate(new ItemDelegate(this));

    QPalette popup = view()->palette();
    popup.setColor(QPalette::Base, Style::listPopupBase);
    popup.setColor(QPalette::Text, Style::listPopupText);
    popup.setColor(QPalette::Highlight, Style::listFocus);
    popup.setColor(QPalette::HighlightedText, Qt::white);
    view()->setPalette(popup);
    view()->setFont(font());
    // The popup is a window of its own, so it takes no colours from the list;
    // it fills itself, or an empty list would open as a black strip.
    QWidget* container = view()->parentWidget();
    container->setAutoFillBackground(true);
    QPalette frame = container->palette();
    frame.setColor(QPalette::Window, Style::listPopupBase);
    frame.setColor(QPalette::Base, Style::listPopupBase);
    container->setPalette(frame);

    settleTimer_.setSingleShot(true);
    settleTimer_.setInterval(settleTime);
    connect(&settleTimer_, &QTimer::timeout, this, &DropDownList::choiceSettled);
    connect(this, &QComboBox::currentIndexChanged, this, &DropDownList::currentChanged);
}

void DropDownList::currentChanged()
{
    if (browsing_) {
        settleTimer_.start();
        return;
    }
    settleTimer_.stop();
    emit choiceSettled();
}

void DropDownList::settle()
{
    if (!settleTimer_.isActive())
        return;
    settleTimer_.stop();
    emit choiceSettled();
}

// Keys on the closed list move the choice item by item; keys on the open
// popup go to the popup, whose accepted item counts at once.
void DropDownList::keyPressEvent(QKeyEvent* event)
{
    browsing_ = !view()->isVisible();
    QComboBox::keyPressEvent(event);
    browsing_ = false;
}

QSize DropDownList::sizeHint() const { return dipSize(166, 36); }

// A wheel turned over an unfocused list belongs to what lies beneath: a
// technician scrolling past it must not change the setting.
void DropDownList::wheelEvent(QWheelEvent* event)
{
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    browsing_ = true;
    QComboBox::wheelEvent(event);
    browsing_ = false;
}

void DropDownList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen one pixel wide lies half on each side of its path; the inset of 0.5 keeps the whole
    // border inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = dipF(Style::listRadius);
    painter.setPen(QPen(hasFocus() ? Style::listFocus : Style::listBorder, 1));
    painter.setBrush(Qt::NoBrush);
    if (!isEnabled())
        painter.setOpacity(0.5);
    painter.drawRoundedRect(box, radius, radius);

    const qreal pad = dipF(12);
    const qreal chevron = dipF(10);
    // The arms start half a chevron above the tip, so lowering the tip by a quarter centres the
    // shape: with a chevron of 10 and a centre at 18, it runs from 15.5 to 20.5.
    const QPointF tip(box.right() - pad - chevron / 2, box.center().y() + chevron / 4);
    QPainterPath arrow;
    arrow.moveTo(tip + QPointF(-chevron / 2, -chevron / 2));
    arrow.lineTo(tip);
    arrow.lineTo(tip + QPointF(chevron / 2, -chevron / 2));
    painter.setPen(QPen(Style::listText, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(arrow);

    painter.setPen(Style::listText);
    painter.setFont(font());
    // Three pads are taken off: left of the text, between text and chevron, and right of the
    // chevron. At one pixel per design unit, a box 165 wide leaves 165 - 36 - 10 = 119 for the
    // text.
    const QRectF textBox(box.left() + pad, box.top(), box.width() - 3 * pad - chevron, box.height());
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(currentText(), Qt::ElideRight, int(textBox.width())));
}

}  // namespace Kelvaron
