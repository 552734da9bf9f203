// SPDX-License-Identifier: MIT
#include "ui/pages/page_status.h"

#include "ui/controls/text_label.h"
#include "ui/look/style.h"

#include <QFontMetrics>
#include <QWidget>

namespace Kelvaron {

namespace {

// The smallest the text is made to fit its place, against its own size.
constexpr qreal smallestFit = 0.6;

bool fitsIn(const QFont& font, const QString& text, QSize place)
{
    const QRect needed =
        QFontMetrics(font).boundingRect(QRect(QPoint(), QSize(place.width(), QWIDGETSIZE_MAX)), Qt::TextWordWrap, text);
    return needed.width() <= place.width() && needed.height() <= place.height();
}

}  // namespace

PageStatus::PageStatus(TextLabel* label, QObject* parent) : QObject(parent), label_(label), font_(label->font())
{
    doneTimer_.setSingleShot(true);
    doneTimer_.setInterval(savedShownFor);
    connect(&doneTimer_, &QTimer::timeout, this, &PageStatus::clear);
    clear();
}

void PageStatus::showBusy(const QString& text) { show(Kind::Busy, text, Style::pageStatusBusy); }

void PageStatus::showBusyNow(const QString& text)
{
    showBusy(text);
    // Paints synchronously, because a blocked event loop would not deliver the paint that setText
    // only schedules.
    label_->repaint();
}

void PageStatus::showDone(const QString& text)
{
    show(Kind::Done, text, Style::pageStatusDone);
    // Must come after show(), which stops this timer.
    doneTimer_.start();
}

void PageStatus::showProblem(const QString& text) { show(Kind::Problem, text, Style::pageStatusProblem); }

void PageStatus::clear()
{
    doneTimer_.stop();
    kind_ = Kind::None;
    label_->clear();
    label_->setToolTip({});
    label_->hide();
}

void PageStatus::show(Kind kind, const QString& text, const QColor& colour)
{
    doneTimer_.stop();
    kind_ = kind;
    label_->setTextColour(colour);
    label_->setFont(fittingFont(text));
    label_->setText(text);
    // A reason longer than the place still reads whole under the mouse.
    label_->setToolTip(kind == Kind::Problem ? text : QString());
    label_->show();
}

// A long reason in a small place (the Wi-Fi page's PASSCODE NOT READ) is set
// smaller until it fits whole, wrapped; what still does not fit reads whole
// in the tooltip.
QFont PageStatus::fittingFont(const QString& text) const
{
    QFont font = font_;
    const QSize place = label_->size();
    if (place.isEmpty())
        return font;
    const qreal size = font_.pointSizeF();
    for (qreal scale = 1; scale >= smallestFit && !fitsIn(font, text, place); scale -= 0.05)
        font.setPointSizeF(size * scale);
    return font;
}

}  // namespace Kelvaron
