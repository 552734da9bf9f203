// SPDX-License-Identifier: MIT
#include "ui/pages/page_wait.h"

#include "ui/pages/page_status.h"

#include <QWidget>

#include <utility>

namespace Kelvaron {

namespace {

const QString savingText = QStringLiteral("SAVING...");
const QString loadingText = QStringLiteral("LOADING...");

}  // namespace

PageWait::PageWait(PageStatus& status, std::vector<QWidget*> controls, QWidget* back)
    : status_(status), controls_(std::move(controls)), back_(back)
{
    shownTimer_.setSingleShot(true);
    shownTimer_.setInterval(shownAfter);
    QObject::connect(&shownTimer_, &QTimer::timeout, &shownTimer_, [this] { show(); });
}

void PageWait::start(Work work)
{
    work_ = work;
    shownTimer_.start();
}

// While the load waits, the controls keep their start values and take no
// edits that the load would overwrite; `back` still works. While a save
// waits, the page stays editable: the save holds what was shown at SAVE.
void PageWait::show()
{
    if (work_ == Work::Load) {
        for (QWidget* widget : controls_)
            widget->setEnabled(widget == back_);
    }
    status_.showBusy(work_ == Work::Load ? loadingText : savingText);
}

void PageWait::stop()
{
    if (!shownTimer_.isActive()) {
        for (QWidget* widget : controls_)
            widget->setEnabled(true);
        status_.clear();
    }
    shownTimer_.stop();
    work_ = Work::Nothing;
}

}  // namespace Kelvaron
