// SPDX-License-Identifier: MIT
// The pattern every interface settings page follows. A page is built from its
// PageTable: a header with `back`, underline text boxes with hint labels that
// follow the leave rule, lists, spin boxes, a DHCP switch where the page has
// one, and SAVE. The first show runs the load step (store -> controls, then the
// page's messages and leave rules in its order); SAVE runs the save step
// (controls -> store). The mapping to a record lives in RecordPage. Below or
// beside SAVE the page says what SAVE or the load did (PageStatus). Loads and
// saves run on the store's thread (store_thread.h), after the keychain has
// answered when they need it, so the window never waits for either; a wait
// that lasts shows as LOADING... or SAVING....
// Leaving a box and loading the page also flag values the device will likely refuse.
//
//   class loraSettingsPage : public RecordPage<LoRaConfig> { ... };
//   auto *page = new loraSettingsPage;           // no arguments
//   connect(page->back, &ImageButton::clicked, window, &design::Back);
//
// Controls carry their names as objectName, so tests find them with findChild.
//
// The class's files, one job each:
//   settings_page.cpp            the page's events, the leave and switch rules
//   settings_page_build.cpp      building the controls from the table
//   settings_page_load_save.cpp  the load and save steps, through the store's thread
//   page_wait.h                  LOADING... / SAVING... while they wait
//   bound_field.h                a value between a control and its record field
#pragma once

#include "store/load_report.h"
#include "ui/controls/image_button.h"
#include "ui/pages/bound_field.h"
#include "ui/pages/field_binding.h"
#include "ui/pages/page_table.h"
#include "ui/pages/value_warning.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Kelvaron {

class PageStatus;
class PageWait;
class TextLabel;
class ToggleSwitch;
class UnderlineTextBox;

class SettingsPage : public QWidget {
    Q_OBJECT
public:
    ImageButton* back = nullptr;

    ~SettingsPage() override;

    void saveDataBtn_Click();

    // A load or save is under way (waiting for the keychain or the store).
    // SAVE does nothing while the page loads; pressed while it saves, it
    // saves again once the first save is stored, when the boxes show other
    // values by then.
    bool working() const;

protected:
    SettingsPage(const PageTable& table, QWidget* parent);

    // A save of the record as the controls hold it at SAVE, run on the
    // store's thread at once or, when it seals the passphrase, once the
    // keychain has answered. It must not touch the page.
    struct PendingSave {
        std::function<SaveReport()> run;
        bool sealsPassphrase = false;
    };

    // The record side of the load step, in two halves: the outer function
    // reads the record on the store's thread and must not touch the page; the
    // function it returns runs on the window's thread, shows the fields read
    // (fieldsWereRead), leaves every control alone otherwise, and tells what
    // the load did.
    using PendingLoad = std::function<std::function<LoadReport()>()>;
    virtual PendingLoad takeLoad() = 0;
    // The record side of the save step.
    virtual PendingSave takeSave() = 0;
    // Whether the controls still show the values of the last takeSave().
    virtual bool showsWhatWasTaken() const = 0;
    // Whether the load opens the sealed passphrase (and so waits for the keychain).
    virtual bool loadOpensPassphrase() const { return false; }
    // The page's Load handler; runs once, at the first show.
    virtual void firstShown() = 0;

    // What the status place says after a load that did not read the record
    // and after a save; the page still lives when they run.
    virtual void showLoadProblem(const LoadReport& report);
    virtual void showSaveResult(const SaveReport& report);
    PageStatus& status() const { return *status_; }

    // The row the file held when the page loaded or last saved its record,
    // which SAVE expects to find still there. A load that could not read the
    // row leaves unreadRow(): the first SAVE then writes nothing and says
    // so, as after another program's change, and a second SAVE replaces it.
    const std::optional<StoredRow>& storedRow() const { return storedRow_; }
    void rememberLoadedRow(const std::optional<StoredRow>& row) { storedRow_ = row ? *row : unreadRow(); }

    void loadStep();
    // A leave handler's body: the rule of the box its page named.
    void leaveRule(HintedBox box);
    void applySwitchRule();

    // The controls bound to record fields, as the builder found them.
    const std::vector<BoundField>& boundFields() const { return boundFields_; }

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A text box with a leave rule, as the builder found it.
    struct LeaveBox {
        const ControlRow* row;
        UnderlineTextBox* box;
        TextLabel* hint;
    };

    // Building (settings_page_build.cpp).
    void build();
    QWidget* make(const ControlRow& row, QWidget* parent);
    void bind(const ControlRow& row, QWidget* widget);
    void setTabOrder(const std::vector<QWidget*>& built);
    // Loading and saving (settings_page_load_save.cpp).
    void readStored();
    void finishLoad(const LoadReport& report);
    void saveShown();
    void startSave(std::function<SaveReport()> save, bool sealsPassphrase);
    void finishSave(const SaveReport& report);

    void applyLeaveRule(const LeaveBox& box);
    void valueChanged();

    const PageTable& table_;
    std::vector<LeaveBox> leaveBoxes_;  // in the order the load step applies their rule
    std::vector<BoundField> boundFields_;
    ToggleSwitch* switch_ = nullptr;
    QWidget* hiddenBySwitch_ = nullptr;
    QWidget* shownBySwitch_ = nullptr;
    PageStatus* status_ = nullptr;
    bool loaded_ = false;
    std::optional<StoredRow> storedRow_;
    bool savingUnread_ = false;  // the save under way expects unreadRow()
    bool pressedAgain_ = false;  // SAVE pressed while a save was under way
    std::unique_ptr<PageWait> wait_;
};

// True when the load filled the record's fields (all of them, or all but a
// passphrase that did not open), so the page shows them.
inline bool fieldsWereRead(const LoadReport& report)
{
    return report.outcome == LoadOutcome::Loaded || report.passphraseUnopened;
}

}  // namespace Kelvaron
