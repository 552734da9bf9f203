// SPDX-License-Identifier: MIT
// A settings page bound to one record kind: the load step fills the controls
// from the record the store loads, the save step fills a fresh record from the
// controls, both by the field bindings of the page's rows.
#pragma once

#include "store/settings_store.h"
#include "ui/pages/settings_page.h"

#include <memory>
#include <optional>

namespace Kelvaron {

template <class Record>
class RecordPage : public SettingsPage {
protected:
    RecordPage(const PageTable& table, StoreOperations<Record> store, QWidget* parent)
        : SettingsPage(table, parent), store_(store)
    {
    }

    PendingLoad takeLoad() override
    {
        return [page = this, load = store_.load]() -> std::function<LoadReport()> {
            auto record = std::make_shared<Record>();
            LoadReport report = load(settingsDatabasePath, *record, false);
            // Back on the window's thread: the page is there to show it.
            return [page, record, report] {
                page->rememberLoadedRow(report.stored);
                if (fieldsWereRead(report))
                    page->showRecord(*record);
                return report;
            };
        };
    }

    PendingSave takeSave() override
    {
        return {[record = takeRecordToSave(), expected = storedRow(), save = store_.save] {
            return save(settingsDatabasePath, record, expected);
        }};
    }

    bool showsWhatWasTaken() const override { return taken_ && takeRecord() == *taken_; }

    // The record to save, remembered so that the page can tell whether its
    // controls still show it when the save is done.
    Record takeRecordToSave()
    {
        taken_ = takeRecord();
        return *taken_;
    }

    // A fresh record filled from the controls as they are now.
    Record takeRecord() const
    {
        Record record;
        // Every row's binding is to Record: the page's static_assert on tableProblem() holds it.
        for (const BoundField& field : boundFields())
            field.binding.write(&record, takeValue(field));
        return record;
    }

private:
    void showRecord(const Record& record)
    {
        for (const BoundField& field : boundFields())
            showValue(field, field.binding.read(&record));
    }

    StoreOperations<Record> store_;
    std::optional<Record> taken_;
};

}  // namespace Kelvaron
