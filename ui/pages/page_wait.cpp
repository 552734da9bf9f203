// SPDX-License-Identifier: MIT
#include "ui/pages/page_wait.h"

#include "ui/pages/input_hold.h"
#include "ui/pages/page_status.h"

#include <algorithm>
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

PageWait::~PageWait() = default;

// While the load waits, the controls keep their start values and take no
// edits that the load would overwrite, from its start on: keys typed before
// the wait shows would be lost as much as later ones. `back` still works.
// While a save waits, the page stays editable: the save holds what was shown
// at SAVE.
void PageWait::start(Work work)
{
    work_ = work;
    if (work == Work::Load)
        inputHold_ = std::make_unique<InputHold>(controls_, back_);
    shownTimer_.start();
}

// A load's wait that lasts greys the controls as well, which moves the focus
// off the one that had it.
void PageWait::show()
{
    if (work_ == Work::Load) {
        QWidget* window = back_->window();
        QWidget* focused = window->focusWidget();
        const bool onAControl =
            focused && focused != back_ && std::any_of(controls_.begin(), controls_.end(), [focused](QWidget* control) {
                return control == focused || control->isAncestorOf(focused);
            });
        focusBefore_ = onAControl ? focused : nullptr;
        for (QWidget* widget : controls_)
            widget->setEnabled(widget == back_);
        focusDuring_ = window->focusWidget();
    }
    status_.showBusy(work_ == Work::Load ? loadingText : savingText);
}

void PageWait::enableControls()
{
    for (QWidget* widget : controls_)
        widget->setEnabled(true);
    if (focusBefore_ && back_->window()->focusWidget() == focusDuring_)
        focusBefore_->setFocus(Qt::OtherFocusReason);
    focusBefore_ = focusDuring_ = nullptr;
}

void PageWait::stop()
{
    inputHold_.reset();
    if (!shownTimer_.isActive()) {
        enableControls();
        status_.clear();
    }
    shownTimer_.stop();
    work_ = Work::Nothing;
}

}  // namespace Kelvaron
