// SPDX-License-Identifier: MIT
// A plan's value is warned about as the page's box of its column warns about
// a typed one: for every column of the settings, the check the plan holds it
// to is the check of the page row bound to it (none where no box has one).
#include "provision/plan_columns.h"
#include "store/record_tables.h"
#include "ui/pages/ethernet_out_page.h"
#include "ui/pages/ethernet_settings_page.h"
#include "ui/pages/lora_settings_page.h"
#include "ui/pages/rs232_settings_page.h"
#include "ui/pages/wifi_settings_page.h"

#include <QtTest>

#include <map>
#include <string>

namespace Kelvaron::Provision {
namespace {

// A value no newly made record holds, of the kind the row's rule carries.
Kelvaron::FieldValue probe(FieldRule rule)
{
    switch (rule) {
    case FieldRule::Text:
    case FieldRule::ListText:
        return std::string("probe");
    case FieldRule::Switch:
        return true;
    default:
        return std::int32_t{424242};
    }
}

// The column of `table` that `row` writes to, by what changes in a new record.
template <class Record>
std::string boundColumn(const Table<Record>& table, const ControlRow& row)
{
    Record record{};
    row.field.write(&record, probe(row.field.rule));
    const Record untouched{};
    for (const Column<Record>& column : table.columns) {
        const bool changed = (column.text && record.*column.text != untouched.*column.text)
                             || (column.number && record.*column.number != untouched.*column.number)
                             || (column.flag && record.*column.flag != untouched.*column.flag);
        if (changed)
            return std::string(table.name) + "." + std::string(column.name);
    }
    return {};
}

template <class Record>
void collect(const Table<Record>& table, const PageTable& page, std::map<std::string, ValueCheck>& checks)
{
    for (const ControlRow& row : page.controls) {
        if (!row.field.write)
            continue;
        const std::string heading = boundColumn(table, row);
        QVERIFY2(!heading.empty(), row.name);
        checks[heading] = row.check;
    }
}

template <class Record>
void compare(const Table<Record>& table, const std::map<std::string, ValueCheck>& pageChecks)
{
    for (const Column<Record>& column : table.columns) {
        const std::string heading = std::string(table.name) + "." + std::string(column.name);
        const std::optional<PlanColumn> planned = planColumn(heading);
        QVERIFY2(planned, heading.c_str());
        const auto page = pageChecks.find(heading);
        const ValueCheck expected = page == pageChecks.end() ? ValueCheck::None : page->second;
        QVERIFY2(planned->check == expected, heading.c_str());
        QVERIFY2(planned->kind == column.kind, heading.c_str());
    }
}

}  // namespace

class PlanChecksTest : public QObject {
    Q_OBJECT

private slots:
    void everyColumnHasItsPagesCheck()
    {
        std::map<std::string, ValueCheck> checks;
        collect(Tables::ethernetInTable, ethernetSettingsPage::table(), checks);
        collect(Tables::ethernetOutTable, ethernetOutPage::table(), checks);
        collect(Tables::wifiTable, WiFisettingsPage::table(), checks);
        collect(Tables::loraTable, loraSettingsPage::table(), checks);
        collect(Tables::serialTable, rs232SettingsPage::table(), checks);
        QVERIFY(checks.size() > 20);  // the pages' bound rows were found
        compare(Tables::ethernetInTable, checks);
        compare(Tables::ethernetOutTable, checks);
        compare(Tables::wifiTable, checks);
        compare(Tables::loraTable, checks);
        compare(Tables::serialTable, checks);
    }
};

}  // namespace Kelvaron::Provision

QTEST_MAIN(Kelvaron::Provision::PlanChecksTest)
#include "plan_checks_test.moc"
