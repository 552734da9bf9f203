// SPDX-License-Identifier: MIT
// A settings page bound to one record kind: the load step fills the controls
// from the record the store loads, the save step fills a fresh record from the
// controls, both by the field bindings of the page's rows.
#pragma once

#include "store/settings_store.h"
#include "ui/pages/settings_page.h"

namespace Kelvaron {

template <class Record>
class RecordPage : public SettingsPage {
protected:
    RecordPage(const PageTable& table, StoreOperations<Record> store, QWidget* parent)
        : SettingsPage(table, parent), store_(store)
    {
    }

    LoadReport loadRecord() override
    {
        Record record;
        LoadReport report = store_.load(settingsDatabasePath, record, false);
        rememberStoredRow(report.stored);
        if (fieldsWereRead(report)) {
            for (const BoundField& field : boundFields())
                showValue(field, field.binding.read(&record));
        }
        return report;
    }

    PendingSave takeSave() override
    {
        return {[record = takeRecord(), expected = storedRow(), save = store_.save] {
            return save(settingsDatabasePath, record, expected);
        }};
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
    StoreOperations<Record> store_;
};

}  // namespace Kelvaron
