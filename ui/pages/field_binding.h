// SPDX-License-Identifier: MIT
// The mapping between a page's controls and the fields of its record, as data:
// one row per control, naming the record field and the rule that carries the
// value each way. Each page's file holds its table; SettingsPage applies it.
#pragma once

#include "store/load_report.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace Kelvaron {

enum class FieldRule {
    Text,         // text box <-> text field, by the text rule
    Integer,      // text box -> integer rule; shown back in plain decimal
    Switch,       // toggle <-> flag
    SpinValue,    // spin box value <-> int32 (out of range: the nearest bound)
    ListDecimal,  // selected item's text by the integer rule; load selects the item equal to the decimal text
    ListText,     // selected item's text unchanged; load selects the item equal byte for byte
    ListNumber,   // selected item's text by the integer rule; load selects the first item that reads as the value
};

template <class Record>
struct FieldBinding {
    using Field = std::variant<std::string Record::*, std::int32_t Record::*, bool Record::*>;

    const char* control;
    Field field;
    FieldRule rule;
};

// The store's two operations for one record kind, telling what they did.
template <class Record>
struct StoreOperations {
    LoadReport (*load)(const std::string& path, Record& config, bool quiet);
    // Saves only while the stored row is still `expected` (store/settings_store.h).
    SaveReport (*save)(const std::string& path, const Record& config, const std::optional<StoredRow>& expected);
};

}  // namespace Kelvaron
