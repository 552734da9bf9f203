// SPDX-License-Identifier: MIT
// Records fully determined by one counter: every field carries the counter, and
// the texts have counter-dependent lengths (a row sometimes spans pages), so a
// row mixed from two saves never equals the record of any single counter.
#pragma once

#include "support/record_kinds.h"

#include <optional>
#include <string>

namespace Kelvaron::Test {

template <class Record>
Record counterRecord(int n)
{
    return makeRecord<Record>(
        [n](int i, const char* name) {
            const std::size_t padding =
                static_cast<std::size_t>((std::int64_t{n} * 131 + std::int64_t{i} * 977) % 3000);
            return std::string(name) + "#" + std::to_string(n) + "#"
                   + std::string(padding, static_cast<char>('a' + (n + i) % 26));
        },
        [n](int i, const char*) { return n * 8 + i; });
}

// The counter a record claims to come from (read from its first number field),
// when the record is exactly that counter's record.
template <class Record>
std::optional<int> counterOf(const Record& record)
{
    std::optional<int> n;
    int index = 0;
    RecordKind<Record>::fields(record, [&](const char*, const auto& field) {
        if constexpr (std::is_same_v<std::decay_t<decltype(field)>, std::int32_t>)
            if (!n)
                n = (field - index) / 8;
        ++index;
    });
    if (n && counterRecord<Record>(*n) == record)
        return n;
    return std::nullopt;
}

}  // namespace Kelvaron::Test
