// SPDX-License-Identifier: MIT
// The columns a plan may set: every column of the five settings tables,
// headed "table.column" as in settings.db ("ethernet_in_config.ip_address"),
// each with its kind and the check its page holds a typed value to.
#pragma once

#include "document/device_document.h"
#include "store/record_tables.h"
#include "ui/pages/value_warning.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Kelvaron::Provision {

// One value of a plan's row, as its record field holds it.
struct CellValue {
    std::string text;  // Text, SealedText
    std::int32_t number = 0;
    bool flag = false;
};

struct PlanColumn {
    std::string heading;  // "wifi_config.ssid"
    ColumnKind kind = ColumnKind::Text;
    ValueCheck check = ValueCheck::None;
    std::function<void(DeviceRecords&, const CellValue&)> put;  // into its record's field
};

// The column under `heading`, or none when the records have no such column.
std::optional<PlanColumn> planColumn(std::string_view heading);

}  // namespace Kelvaron::Provision
