// SPDX-License-Identifier: MIT
// A CSV text as spreadsheets export it (RFC 4180): records of fields split by
// commas, a field in double quotes holding commas, line ends and doubled
// quotes. A UTF-8 byte order mark before the first record, CR LF or LF line
// ends, and a line end after the last record are taken too.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Kelvaron::Provision {

using CsvRecord = std::vector<std::string>;

struct CsvReading {
    std::vector<CsvRecord> records;  // an empty line is no record
    std::string problem;             // empty when the whole text was read
    int problemRecord = 0;           // 1 for the first record, when there is a problem
};

CsvReading readCsv(std::string_view text);

}  // namespace Kelvaron::Provision
