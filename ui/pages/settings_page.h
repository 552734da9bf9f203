// SPDX-License-Identifier: MIT
// The pattern every interface settings page follows. A page is built from its
// PageTable: a header with `back`, underline text boxes with hint labels that
// follow the leave rule, lists, spin boxes, a DHCP switch where the page has
// one, and SAVE. The first show runs the load step (store -> controls, then the
// page's messages and leave rules in its order); SAVE runs the save step
// (controls -> store). The mapping to a record lives in RecordPage. Below or
// beside SAVE the page says what SAVE or the load did (PageStatus). A save or
// load that needs the keychain waits for it without blocking the window.
// Leaving a box and loading the page also flag values the device will likely refuse.
//
//   class loraSettingsPage : public RecordPage<LoRaConfig> { ... };
//   auto *page = new loraSettingsPage;           // no arguments
//   connect(page->back, &ImageButton::clicked, window, &design::Back);
//
// Controls carry their names as objectName, so tests find them with findChild.
#pragma once

#include "store/load_report.h"
#include "ui/controls/image_button.h"
#include "ui/pages/field_binding.h"
#include "ui/pages/page_table.h"
#include "ui/pages/value_warning.h"

#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace Kelvaron {

class ActionButton;
class DropDownList;
class PageStatus;
class SpinBox;
class TextLabel;
class ToggleSwitch;
class UnderlineTextBox;

class SettingsPage : public QWidget {
    Q_OBJECT
public:
    ImageButton* back = nullptr;

    // A wait on the keychain shorter than this is not shown.
    static constexpr std::chrono::milliseconds waitShownAfter{150};

    void saveDataBtn_Click();

    // A load or save waits on the keychain; SAVE does nothing meanwhile.
    bool waitingForKeychain() const { return waiting_ != Waiting::Nothing; }

protected:
    SettingsPage(const PageTable& table, QWidget* parent);

    // A save of the record as the controls hold it at SAVE, run then or, when
    // it seals the passphrase, once the keychain has answered.
    struct PendingSave {
        std::function<SaveReport()> run;
        bool sealsPassphrase = false;
    };

    // The record side of the load and save steps. loadRecord shows the fields
    // it read (fieldsWereRead) and leaves every control alone otherwise.
    virtual LoadReport loadRecord() = 0;
    virtual PendingSave takeSave() = 0;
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
    // which SAVE expects to find still there; std::nullopt when the file
    // could not be read, and SAVE then writes whatever is stored.
    const std::optional<StoredRow>& storedRow() const { return storedRow_; }
    void rememberStoredRow(const std::optional<StoredRow>& row) { storedRow_ = row; }

    void loadStep();
    // `box` is the name its row gives, the page file's constant itself.
    void leaveRule(const char* box);
    void applySwitchRule();

    // A control bound to a record field, as the builder found it.
    struct BoundField {
        FieldBinding binding;
        std::variant<UnderlineTextBox*, ToggleSwitch*, SpinBox*, DropDownList*> control;
    };
    const std::vector<BoundField>& boundFields() const { return boundFields_; }
    void showValue(const BoundField& field, const FieldValue& value);
    FieldValue takeValue(const BoundField& field) const;

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Waiting { Nothing, Load, Save };

    // A text box with a leave rule, as the builder found it.
    struct LeaveBox {
        const ControlRow* row;
        UnderlineTextBox* box;
        TextLabel* hint;
    };

    void build();
    void applyLeaveRule(const LeaveBox& box);
    void runLoad();
    void startWaiting(Waiting what);
    void showWaiting();
    void stopWaiting();
    void finishSave(const SaveReport& report);
    QWidget* make(const ControlRow& row, QWidget* parent);
    void bind(const ControlRow& row, QWidget* widget);
    void setTabOrder(const std::vector<QWidget*>& built);

    const PageTable& table_;
    std::vector<QWidget*> controls_;    // every control, in table order
    std::vector<LeaveBox> leaveBoxes_;  // in the order the load step applies their rule
    std::vector<BoundField> boundFields_;
    ToggleSwitch* switch_ = nullptr;
    QWidget* hiddenBySwitch_ = nullptr;
    QWidget* shownBySwitch_ = nullptr;
    PageStatus* status_ = nullptr;
    bool loaded_ = false;
    std::optional<StoredRow> storedRow_;
    Waiting waiting_ = Waiting::Nothing;
    QTimer busyTimer_;  // shows a wait that lasts
};

// True when the load filled the record's fields (all of them, or all but a
// passphrase that did not open), so the page shows them.
inline bool fieldsWereRead(const LoadReport& report)
{
    return report.outcome == LoadOutcome::Loaded || report.passphraseUnopened;
}

}  // namespace Kelvaron
