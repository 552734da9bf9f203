// SPDX-License-Identifier: MIT
#include "provision/csv_records.h"

namespace Kelvaron::Provision {

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

bool isLineEnd(std::string_view text, std::size_t i)
{
    return text[i] == '\n' || (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n');
}

}  // namespace

CsvReading readCsv(std::string_view text)
{
    CsvReading reading;
    if (text.starts_with(byteOrderMark))
        text.remove_prefix(byteOrderMark.size());
    CsvRecord record;
    std::string field;
    bool fieldTouched = false;  // the field under way holds a character or quotes
    std::size_t i = 0;
    const auto endRecord = [&] {
        if (fieldTouched || !record.empty()) {
            record.push_back(std::move(field));
            reading.records.push_back(std::move(record));
        }
        record.clear();
        field.clear();
        fieldTouched = false;
    };
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"' && !fieldTouched) {
            // A quoted field, up to its closing quote; "" is one quote.
            std::size_t j = i + 1;
            for (;;) {
                if (j >= text.size()) {
                    reading.problem = "a quoted field has no closing quote";
                    reading.problemRecord = static_cast<int>(reading.records.size()) + 1;
                    return reading;
                }
                if (text[j] == '"') {
                    if (j + 1 < text.size() && text[j + 1] == '"') {
                        field += '"';
                        j += 2;
                        continue;
                    }
                    break;
                }
                field += text[j++];
            }
            i = j + 1;
            fieldTouched = true;
            if (i < text.size() && text[i] != ',' && !isLineEnd(text, i)) {
                reading.problem = "a quoted field is followed by other text before the next comma";
                reading.problemRecord = static_cast<int>(reading.records.size()) + 1;
                return reading;
            }
            continue;
        }
        if (c == ',') {
            record.push_back(std::move(field));
            field.clear();
            fieldTouched = false;
            ++i;
            continue;
        }
        if (isLineEnd(text, i)) {
            endRecord();
            i += c == '\r' ? 2 : 1;
            continue;
        }
        field += c;
        fieldTouched = true;
        ++i;
    }
    endRecord();
    return reading;
}

}  // namespace Kelvaron::Provision
