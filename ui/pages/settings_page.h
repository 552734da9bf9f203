// The pattern every interface settings page follows. A page is built from its
// PageTable: a header with `back`, underline text boxes with hint labels that
// follow the leave rule, lists, spin boxes, a DHCP switch where the page has
// one, and SAVE. The first show runs the load step (store -> controls, then the
// page's messages and leave rules in its order); SAVE runs the save step
// (controls -> store). The mapping to a record lives in RecordPage.
//
//   class loraSettingsPage : public RecordPage<LoRaConfig> { ... };
//   auto *page = new loraSettingsPage;           // no arguments
//   connect(page->back, &ImageButton::clicked, window, &design::Back);
//
// Controls carry their names as objectName, so tests find them with findChild.
#pragma once

#include "ui/controls/image_button.h"
#include "ui/pages/field_binding.h"
#include "ui/pages/page_table.h"

#include <QHash>
#include <QWidget>

#include <functional>

namespace Kelvaron {

class AnchorLayout;

// Every page loads from and saves to this file in the working directory.
inline constexpr const char* settingsDatabasePath = "settings.db";

class SettingsPage : public QWidget {
    Q_OBJECT
public:
    ImageButton* back = nullptr;

    void saveDataBtn_Click();

protected:
    SettingsPage(const PageTable& table, QWidget* parent);

    // The record side of the load and save steps.
    virtual bool loadRecord() = 0;  // false: nothing was loaded, no control changed
    virtual bool saveRecord() = 0;
    // The page's Load handler; runs once, at the first show.
    virtual void firstShown() = 0;

    void loadStep();
    void leaveRule(const char* box);
    void applySwitchRule();

    // One field value carried between a control and a record.
    using FieldValue = std::variant<std::string, std::int32_t, bool>;
    void showValue(const char* control, FieldRule rule, const FieldValue& value);
    FieldValue takeValue(const char* control, FieldRule rule) const;

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    QWidget* make(const ControlRow& row, QWidget* parent);
    void setTabOrder();
    void selectFirstItem(const char* list, const std::function<bool(const QString&)>& matches);
    template <class T>
    T* control(const char* name) const;

    const PageTable& table_;
    QHash<QString, QWidget*> controls_;
    QHash<QWidget*, const LeaveRow*> leaveRuleOfBox_;
    bool loaded_ = false;
};

}  // namespace Kelvaron
