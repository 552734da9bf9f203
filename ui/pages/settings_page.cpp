// SPDX-License-Identifier: MIT
#include "ui/pages/settings_page.h"

#include "store/diagnostics.h"
#include "ui/controls/text_label.h"
#include "ui/controls/toggle_switch.h"
#include "ui/controls/underline_text_box.h"
#include "ui/look/style.h"
#include "ui/pages/page_status.h"
#include "ui/pages/page_wait.h"

#include <QFocusEvent>
#include <QPalette>

#include <cstdio>

namespace Kelvaron {

// Handles the events of a page whose controls build() creates from its table. The first show calls
// firstShown() for the load, and later shows do not repeat it. Focus moving within the page and a
// page's own leave handler both end in applyLeaveRule(), so hint and warning come out the same by
// either route.
SettingsPage::SettingsPage(const PageTable& table, QWidget* parent) : QWidget(parent), table_(table)
{
    setObjectName(QString::fromUtf8(table.name));
    setAccessibleName(QString::fromUtf8(table.accessibleName));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Style::background);
    setPalette(palette);
    build();
}

// Defined here because destroying wait_ needs the complete PageWait, which the header only
// declares.
SettingsPage::~SettingsPage() = default;

bool SettingsPage::working() const { return wait_->working(); }

void SettingsPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!loaded_) {
        // Set before the call, so a show event arriving during firstShown() cannot start a second
        // load.
        loaded_ = true;
        firstShown();
    }
}

// The leave rule runs when the focus moves elsewhere on the page, not when the
// whole window loses it or a context menu opens over the box.
bool SettingsPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            for (const LeaveBox& box : leaveBoxes_) {
                if (box.box == watched)
                    applyLeaveRule(box);
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// SAVED stands only beside the values stored: a change after it ends it.
void SettingsPage::valueChanged()
{
    if (status_->kind() == PageStatus::Kind::Done && !showsWhatWasTaken())
        status_->clear();
}

// Leaving the page ends what its status place says; a wait goes on.
void SettingsPage::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A spontaneous hide comes from the window system, such as minimising, and leaves the message
    // in place.
    if (!event->spontaneous() && status_->kind() != PageStatus::Kind::Busy)
        status_->clear();
}

void SettingsPage::leaveRule(HintedBox box)
{
    for (const LeaveBox& leaveBox : leaveBoxes_) {
        // Compares row addresses, not names, so the box must come from the same array the page was
        // built from.
        if (leaveBox.row == &box.row()) {
            applyLeaveRule(leaveBox);
            return;
        }
    }
    Q_ASSERT_X(false, "SettingsPage::leaveRule", "a box of another page's rows");
}

void SettingsPage::applyLeaveRule(const LeaveBox& box)
{
    if (box.row->leaveNote)
        writeDiagnostic(stdout, {box.row->leaveNote});
    box.hint->setVisible(!box.box->text().isEmpty());
    box.box->setWarning(valueWarning(box.row->check, box.box->text()));
}

void SettingsPage::applySwitchRule()
{
    const bool on = switch_->isChecked();
    if (hiddenBySwitch_)
        hiddenBySwitch_->setVisible(!on);
    if (shownBySwitch_)
        shownBySwitch_->setVisible(on);
}

}  // namespace Kelvaron
