// SPDX-License-Identifier: MIT
// A settings page's load step (store -> controls) and save step (controls ->
// store), each run on the store's thread, after the keychain has answered
// when it needs it, and what the page says of them.
#include "ui/pages/settings_page.h"

#include "core/store_thread.h"
#include "store/diagnostics.h"
#include "ui/controls/spin_box.h"
#include "ui/pages/keychain_wait.h"
#include "ui/pages/page_status.h"
#include "ui/pages/page_wait.h"
#include "ui/pages/saves_under_way.h"

#include <QCoreApplication>
#include <QPointer>

#include <cstdio>
#include <utility>

namespace Kelvaron {

void SettingsPage::loadStep()
{
    wait_->start(PageWait::Work::Load);
    if (!loadOpensPassphrase()) {
        readStored();
        return;
    }
    runWithSealKey(KeyUse::Open, this, [this] { readStored(); });
}

// The record is read on the store's thread and shown here, unless the page
// was left (and so destroyed) meanwhile.
void SettingsPage::readStored()
{
    const std::optional<KeyUse> keys = loadOpensPassphrase() ? std::optional(KeyUse::Open) : std::nullopt;
    runInStoreThread(this, keys, [read = takeLoad(), page = this]() -> std::function<void()> {
        std::function<LoadReport()> show = read();
        return [page, show = std::move(show)] {
            page->wait_->stop();
            page->finishLoad(show());
        };
    });
}

void SettingsPage::finishLoad(const LoadReport& report)
{
    const PageMessages& messages = table_.messages;
    const bool loaded = report.outcome == LoadOutcome::Loaded;
    if (!loaded)
        writeDiagnostic(stderr, {messages.loadFailed});
    if (fieldsWereRead(report)) {
        if (loaded && table_.loadedLine == LoadedLine::BeforeLeaveRules)
            writeDiagnostic(stdout, {messages.loaded});
        for (const LeaveBox& box : leaveBoxes_)
            applyLeaveRule(box);
        if (loaded && table_.loadedLine == LoadedLine::AfterLeaveRules)
            writeDiagnostic(stdout, {messages.loaded});
    }
    // An absent record is a fresh start, nothing to tell; a failed one is.
    if (report.outcome == LoadOutcome::Failed)
        showLoadProblem(report);
}

void SettingsPage::showLoadProblem(const LoadReport& report)
{
    status_->showProblem(QStringLiteral("SETTINGS NOT READ: ") + QString::fromStdString(report.reason));
}

void SettingsPage::saveDataBtn_Click()
{
    // None before the load has shown the record; while a save is under way,
    // a press is kept for when it is done.
    if (wait_->working()) {
        pressedAgain_ = wait_->work() == PageWait::Work::Save;
        return;
    }
    wait_->start(PageWait::Work::Save);
    saveShown();
}

// Saves what the controls show now; the wait is started.
void SettingsPage::saveShown()
{
    // A spin box still holding typed text that is out of its range shows one
    // value and holds another; settle it first, so what is stored is what shows.
    for (auto* spin : findChildren<SpinBox*>())
        spin->interpretText();
    savingUnread_ = storedRow_ == unreadRow();
    PendingSave pending = takeSave();
    // The tables are static, so the lines can be written after the page is gone.
    auto save = [messages = &table_.messages, run = std::move(pending.run)] {
        SaveReport report = run();
        if (report.saved)
            writeDiagnostic(stdout, {messages->saved});
        else
            writeDiagnostic(stderr, {messages->saveFailed});
        return report;
    };
    startSave(std::move(save), pending.sealsPassphrase);
}

// SAVE was pressed on what the page showed: leaving the page meanwhile does
// not cancel the save, only its result has nowhere on the page to be shown
// (the window shows a failure then); the window does not close before it is
// done (SavesUnderWay).
void SettingsPage::startSave(std::function<SaveReport()> save, bool sealsPassphrase)
{
    QPointer<SettingsPage> page(this);
    SavesUnderWay::instance().started();
    const std::optional<KeyUse> keys = sealsPassphrase ? std::optional(KeyUse::Seal) : std::nullopt;
    auto run = [page, keys, interface = QString::fromUtf8(table_.interfaceName), save = std::move(save)] {
        runInStoreThread(QCoreApplication::instance(), keys, [page, interface, save]() -> std::function<void()> {
            const SaveReport report = save();
            return [page, interface, report] {
                if (page)
                    page->finishSave(report);
                SavesUnderWay::instance().finished(interface, report, page != nullptr);
            };
        });
    };
    if (!sealsPassphrase) {
        run();
        return;
    }
    runWithSealKey(KeyUse::Seal, QCoreApplication::instance(), std::move(run));
}

// A save that found another program's row, or wrote its own, makes that row
// the one the next SAVE expects: after "changed by another window" a second
// SAVE replaces it. A save that failed otherwise keeps the expectation.
// SAVED stands only beside the values stored: boxes changed meanwhile are
// saved too when SAVE was pressed again, and said to be unsaved otherwise.
void SettingsPage::finishSave(const SaveReport& report)
{
    if (report.stored)
        storedRow_ = report.stored;
    const bool pressedAgain = std::exchange(pressedAgain_, false);
    const bool changedMeanwhile = report.saved && !showsWhatWasTaken();
    if (changedMeanwhile && pressedAgain) {
        saveShown();
        return;
    }
    wait_->stop();
    if (changedMeanwhile)
        status_->showProblem(QStringLiteral("CHANGES NOT SAVED: the values shown at SAVE were stored, not the "
                                            "changes made while saving. Press SAVE to store what the page shows."));
    else
        showSaveResult(report);
}

void SettingsPage::showSaveResult(const SaveReport& report)
{
    const QString interface = QString::fromUtf8(table_.interfaceName);
    if (report.saved)
        status_->showDone(QStringLiteral("SAVED"));
    else if (report.changedElsewhere && savingUnread_)
        status_->showProblem(QStringLiteral("NOT SAVED: the stored ") + interface
                             + QStringLiteral(" settings were not read when this page opened. Open the page again "
                                              "to see them, or press SAVE again to replace them with what the page "
                                              "shows."));
    else if (report.changedElsewhere)
        status_->showProblem(QStringLiteral("NOT SAVED: ") + interface
                             + QStringLiteral(" was changed by another window since this page opened. Open the page "
                                              "again to see the stored values, or press SAVE again to replace them."));
    else
        status_->showProblem(QStringLiteral("NOT SAVED: ") + QString::fromStdString(report.reason));
}

}  // namespace Kelvaron
