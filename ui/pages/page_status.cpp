// SPDX-License-Identifier: MIT
#include "ui/pages/page_status.h"

#include "ui/controls/text_label.h"
#include "ui/look/style.h"

namespace Kelvaron {

// Writes one message at a time into a borrowed label and hides the label when there is nothing to
// say. Each message goes through show(), which stops the timer first, so the timeout of an earlier
// success cannot wipe a newer problem.
PageStatus::PageStatus(TextLabel* label, QObject* parent) : QObject(parent), label_(label)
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
    label_->setText(text);
    // A reason longer than the place still reads whole under the mouse.
    label_->setToolTip(kind == Kind::Problem ? text : QString());
    label_->show();
}

}  // namespace Kelvaron
