// SPDX-License-Identifier: MIT
#include "provision/plan_columns.h"

namespace Kelvaron::Provision {

namespace {

// The check of the page's box for the column: the address boxes of the
// Ethernet in, Ethernet out and Wi-Fi pages, every page's port box, the
// Wi-Fi name and passcode. The lists and number boxes of the other columns
// offer no value to warn about.
ValueCheck pageCheck(std::string_view column)
{
    if (column == "ip_address" || column == "subnet_mask" || column == "default_gateway" || column == "dns")
        return ValueCheck::Ipv4;
    if (column == "port")
        return ValueCheck::Port;
    if (column == "ssid")
        return ValueCheck::Ssid;
    if (column == "password")
        return ValueCheck::WpaPassphrase;
    return ValueCheck::None;
}

template <class Record>
std::optional<PlanColumn> columnIn(const Table<Record>& table, Record DeviceRecords::*record, std::string_view name,
                                   std::string_view column)
{
    if (table.name != name)
        return std::nullopt;
    for (const Column<Record>& field : table.columns) {
        if (field.name != column)
            continue;
        PlanColumn found{std::string(name) + "." + std::string(column), field.kind, pageCheck(column), {}};
        found.put = [field, record](DeviceRecords& records, const CellValue& value) {
            Record& target = records.*record;
            switch (field.kind) {
            case ColumnKind::Text:
            case ColumnKind::SealedText:
                target.*field.text = value.text;
                return;
            case ColumnKind::Int32:
                target.*field.number = value.number;
                return;
            case ColumnKind::Flag:
                target.*field.flag = value.flag;
                return;
            }
        };
        return found;
    }
    return std::nullopt;
}

}  // namespace

std::optional<PlanColumn> planColumn(std::string_view heading)
{
    const std::size_t dot = heading.find('.');
    if (dot == std::string_view::npos)
        return std::nullopt;
    const std::string_view name = heading.substr(0, dot);
    const std::string_view column = heading.substr(dot + 1);
    if (auto found = columnIn(Tables::ethernetInTable, &DeviceRecords::ethernetIn, name, column))
        return found;
    if (auto found = columnIn(Tables::ethernetOutTable, &DeviceRecords::ethernetOut, name, column))
        return found;
    if (auto found = columnIn(Tables::wifiTable, &DeviceRecords::wifi, name, column))
        return found;
    if (auto found = columnIn(Tables::loraTable, &DeviceRecords::lora, name, column))
        return found;
    return columnIn(Tables::serialTable, &DeviceRecords::serial, name, column);
}

}  // namespace Kelvaron::Provision
