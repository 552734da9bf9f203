// SPDX-License-Identifier: MIT
// A settings page bound to one record kind: the load step fills the controls
// from the record the store loads, the save step fills a fresh record from the
// controls, both by the page's table of field bindings.
#pragma once

#include "store/settings_store.h"
#include "ui/pages/settings_page.h"

#include <memory>
#include <span>
#include <type_traits>
#include <variant>

namespace Kelvaron {

// A page's two tables: its controls and rules, and its field bindings. Each
// page hands them out, so a test can walk them without building the page.
template <class Record>
struct PageTables {
    const PageTable& table;
    std::span<const FieldBinding<Record>> bindings;
};

template <class Record>
class RecordPage : public SettingsPage {
protected:
    RecordPage(const PageTable& table, std::span<const FieldBinding<Record>> bindings, StoreOperations<Record> store,
               QWidget* parent)
        : SettingsPage(table, parent), bindings_(bindings), store_(store)
    {
    }

    PendingLoad takeLoad() override
    {
        return [page = this, load = store_.load]() -> std::function<LoadReport()> {
            auto record = std::make_shared<Record>();
            LoadReport report = load(settingsDatabasePath, *record, false);
            // Back on the window's thread: the page is there to show it.
            return [page, record, report] {
                page->rememberStoredRow(report.stored);
                if (fieldsWereRead(report))
                    page->showRecord(*record);
                return report;
            };
        };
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
        for (const auto& binding : bindings_) {
            const FieldValue value = takeValue(binding.control, binding.rule);
            std::visit(
                [&](auto member) {
                    using Field = std::remove_reference_t<decltype(record.*member)>;
                    record.*member = std::get<Field>(value);
                },
                binding.field);
        }
        return record;
    }

private:
    void showRecord(const Record& record)
    {
        for (const auto& binding : bindings_)
            std::visit([&](auto member) { showValue(binding.control, binding.rule, FieldValue(record.*member)); },
                       binding.field);
    }

    std::span<const FieldBinding<Record>> bindings_;
    StoreOperations<Record> store_;
};

}  // namespace Kelvaron
