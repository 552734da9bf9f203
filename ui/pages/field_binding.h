// SPDX-License-Identifier: MIT
// How a control's value reaches a field of its page's record and back: the
// rule that converts it, and the record member, reached without the page
// knowing the record's type. A control row holds one (page_table.h).
#pragma once

#include "store/load_report.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace Kelvaron {

enum class FieldRule {
    None,         // not bound to the record
    Text,         // text box <-> text field, by the text rule
    Integer,      // text box -> integer rule; shown back in plain decimal
    Switch,       // toggle <-> flag
    SpinValue,    // spin box value <-> int32 (out of range: the nearest bound)
    ListDecimal,  // selected item's text by the integer rule; load selects the item equal to the decimal text
    ListText,     // selected item's text unchanged; load selects the item equal byte for byte
    ListNumber,   // selected item's text by the integer rule; load selects the first item that reads as the value
};

// One field value carried between a control and a record.
using FieldValue = std::variant<std::string, std::int32_t, bool>;

// What a record member holds, of the three a FieldValue carries.
enum class FieldType { Text, Integer, Flag };

namespace detail {
template <class Field>
consteval FieldType fieldTypeOf()
{
    if constexpr (std::is_same_v<Field, std::string>)
        return FieldType::Text;
    else if constexpr (std::is_same_v<Field, std::int32_t>)
        return FieldType::Integer;
    else {
        static_assert(std::is_same_v<Field, bool>, "a bound record member holds text, an int32 or a flag");
        return FieldType::Flag;
    }
}
}  // namespace detail

// A name per record kind, so a page can tell that a row binds its own record.
// Compared by its letters, not by an address: GCC's sanitizers make the
// addresses of two objects no constant to compare while a page compiles.
template <class Record>
constexpr std::string_view recordKind()
{
    return __PRETTY_FUNCTION__;
}

struct FieldBinding {
    FieldRule rule = FieldRule::None;
    std::string_view record;           // recordKind<Record>() of the record the member belongs to
    FieldType type = FieldType::Text;  // what the member holds: the rule must carry that (page_table.h)
    FieldValue (*read)(const void* record) = nullptr;
    void (*write)(void* record, const FieldValue& value) = nullptr;
};

namespace detail {
template <class Member>
struct MemberOf;
template <class Record, class Field>
struct MemberOf<Field Record::*> {
    using RecordType = Record;
    using FieldType = Field;
};
}  // namespace detail

// bind<&WiFiConfig::port>(FieldRule::Integer): the control holds the record's port.
template <auto member>
constexpr FieldBinding bind(FieldRule rule)
{
    using Record = typename detail::MemberOf<decltype(member)>::RecordType;
    using Field = typename detail::MemberOf<decltype(member)>::FieldType;
    return {
        rule, recordKind<Record>(), detail::fieldTypeOf<Field>(),
        [](const void* record) { return FieldValue(static_cast<const Record*>(record)->*member); },
        [](void* record, const FieldValue& value) { static_cast<Record*>(record)->*member = std::get<Field>(value); }};
}

// The store's two operations for one record kind, telling what they did.
template <class Record>
struct StoreOperations {
    LoadReport (*load)(const std::string& path, Record& config, bool quiet);
    // Saves only while the stored row is still `expected` (store/settings_store.h).
    SaveReport (*save)(const std::string& path, const Record& config, const std::optional<StoredRow>& expected);
};

}  // namespace Kelvaron
