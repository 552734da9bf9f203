// SPDX-License-Identifier: MIT
#include "provision/plan_file.h"

#include "provision/csv_records.h"
#include "ui/pages/integer_rule.h"
#include "ui/pages/text_rule.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>

namespace Kelvaron::Provision {

namespace {

// "A" for the first column, "AA" after "Z", as a spreadsheet heads them.
std::string columnLetters(std::size_t index)
{
    std::string letters;
    // Counts from 1 with no digit for zero, hence the n - 1 in both places. Index 27: n = 28 gives
    // 27 % 26 = 1, "B"; then n = 27 / 26 = 1 gives "A" in front, so "AB".
    for (std::size_t n = index + 1; n > 0; n = (n - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    return letters;
}

// `index` counts from 0 with the port's column as 0, `row` from 1: ("plan.csv", 3, 1,
// "wifi_config.ssid") gives "plan.csv row 3, column B (wifi_config.ssid)".
std::string where(const std::string& source, int row, std::size_t index, const std::string& heading)
{
    return source + " row " + std::to_string(row) + ", column " + columnLetters(index) + " (" + heading + ")";
}

// Spaces and tabs as a spreadsheet may leave them around a cell, whatever the locale.
bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string trimmed(const std::string& text)
{
    const auto first = std::find_if_not(text.begin(), text.end(), isBlank);
    // base() of the reverse iterator points just past the last character that is not blank, which
    // makes it the end of the range.
    const auto last = std::find_if_not(text.rbegin(), text.rend(), isBlank).base();
    // In a cell of blanks alone `first` is the end and `last` the beginning, so the test fails and
    // the result is empty.
    return first < last ? std::string(first, last) : std::string();
}

// A switch's value as spreadsheets write it.
std::optional<bool> flagValue(const std::string& cell)
{
    std::string word = trimmed(cell);
    // Lowers only A to Z by hand, so the locale cannot change which words match: " TRUE " becomes
    // "true".
    std::transform(word.begin(), word.end(), word.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    if (word == "1" || word == "true")
        return true;
    if (word == "0" || word == "false")
        return false;
    // An empty cell ends here too: a switch's cell must hold a value, and leaving it blank does
    // not keep the stored one.
    return std::nullopt;
}

// The cell as its field holds it, or what is wrong with it. The passcode's
// text is never quoted.
std::optional<CellValue> fieldValue(const PlanColumn& column, const std::string& cell, std::string& problem)
{
    const bool secret = column.kind == ColumnKind::SealedText;
    // Problems are built from `shown`, not from the cell, which keeps the passcode out of them; a
    // new message here must do the same.
    const std::string shown = secret ? std::string("the passcode") : "\"" + cell + "\"";
    CellValue value;
    switch (column.kind) {
    case ColumnKind::Text:
    case ColumnKind::SealedText:
        // As a page's box stores what is typed in it.
        value.text = textToRecord(QString::fromUtf8(cell.data(), static_cast<qsizetype>(cell.size())));
        // The limit is held against the bytes of the converted text, not the characters of the
        // cell.
        if (value.text.size() > maxTextBytes) {
            problem = shown + " is longer than " + std::to_string(maxTextBytes) + " bytes, more than a setting holds";
            return std::nullopt;
        }
        return value;
    case ColumnKind::Int32:
        if (const auto number = plainWholeNumber(cell)) {
            value.number = *number;
            return value;
        }
        problem = shown + " is not a whole number from -2147483648 to 2147483647";
        return std::nullopt;
    case ColumnKind::Flag:
        if (const auto flag = flagValue(cell)) {
            value.flag = *flag;
            return value;
        }
        problem = shown + " is not a switch's value (1, 0, TRUE or FALSE)";
        return std::nullopt;
    }
    return std::nullopt;
}

// Gives back an empty plan with the problem, so a plan read halfway never reaches the caller.
PlanReading failed(std::string problem) { return {{}, std::move(problem)}; }

}  // namespace

// The header fixes the columns first, then each row is checked cell by cell against them. The
// first problem ends the reading; warnings are gathered in their row and do not stop it.
PlanReading readPlan(std::string_view text, const std::string& source, const PortResolver& resolve)
{
    const CsvReading csv = readCsv(text);
    if (!csv.problem.empty())
        return failed(source + " row " + std::to_string(csv.problemRecord) + ": " + csv.problem);
    if (csv.records.empty())
        return failed(source + " is empty: it needs a header row and a row per device");
    const CsvRecord& header = csv.records.front();
    PlanReading reading;
    Plan& plan = reading.plan;
    plan.columns.reserve(header.size());
    // Starts at 1 because column 0 holds the port, whose heading may be any text.
    for (std::size_t i = 1; i < header.size(); ++i) {
        const std::string heading = trimmed(header[i]);
        std::optional<PlanColumn> column = planColumn(heading);
        if (!column)
            return failed(source + " row 1, column " + columnLetters(i) + ": \"" + heading
                          + "\" is no column of the settings (table.column, as ethernet_in_config.ip_address)");
        // With one column named twice, the later cell would overwrite the earlier in recordsFor
        // without a word.
        const bool twice = std::any_of(plan.columns.begin(), plan.columns.end(),
                                       [&](const PlanColumn& earlier) { return earlier.heading == heading; });
        if (twice)
            return failed(where(source, 1, i, heading) + ": the column is named twice");
        plan.columns.push_back(std::move(*column));
    }
    if (csv.records.size() == 1)
        return failed(source + " has no row of a device under its header");

    std::map<QString, int> rowOfDevice;
    for (std::size_t r = 1; r < csv.records.size(); ++r) {
        const CsvRecord& record = csv.records[r];
        const int rowNumber = static_cast<int>(r) + 1;
        // Equal lengths are what keep plan.columns[i - 1] below in range, since there is one
        // column for each header field after the first.
        if (record.size() != header.size())
            return failed(source + " row " + std::to_string(rowNumber) + ": " + std::to_string(record.size())
                          + (record.size() == 1 ? " field" : " fields") + " where the header has "
                          + std::to_string(header.size()));
        PlanRow row;
        row.row = rowNumber;
        row.port = QString::fromUtf8(trimmed(record[0]));
        // Used in messages only; a blank first heading is shown as "port".
        const std::string portHeading = trimmed(header[0]).empty() ? std::string("port") : trimmed(header[0]);
        if (row.port.isEmpty())
            return failed(where(source, rowNumber, 0, portHeading) + ": no port named");
        row.resolvedPort = resolve(row.port);
        // emplace leaves an existing entry alone, so on a repeat `earlier` still holds the first
        // row's number for the message. The key is the resolved name, so a link and the path it
        // leads to count as one device.
        const auto [earlier, first] = rowOfDevice.emplace(row.resolvedPort, rowNumber);
        if (!first)
            return failed(where(source, rowNumber, 0, portHeading) + ": " + row.port.toStdString()
                          + " is the device of row " + std::to_string(earlier->second) + " already");
        for (std::size_t i = 1; i < record.size(); ++i) {
            const PlanColumn& column = plan.columns[i - 1];
            std::string problem;
            std::optional<CellValue> value = fieldValue(column, record[i], problem);
            if (!value)
                return failed(where(source, rowNumber, i, column.heading) + ": " + problem);
            // The page's warning, about the text as the page would hold it.
            const QString warning = valueWarning(
                column.check, QString::fromUtf8(record[i].data(), static_cast<qsizetype>(record[i].size())));
            // The cell is still added below: a warned value is sent like the others.
            if (!warning.isEmpty())
                row.warnings.push_back(where(source, rowNumber, i, column.heading) + ": " + warning.toStdString());
            // Stores the index into plan.columns, one less than the field's place in the row;
            // recordsFor looks the column up by it.
            row.cells.push_back({i - 1, std::move(*value)});
        }
        plan.rows.push_back(std::move(row));
    }
    return reading;
}

PlanReading readPlanFile(const std::string& path, const PortResolver& resolve)
{
    // Binary, so that the line ends reach readCsv as they stand in the file on every platform.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return failed("cannot read the plan " + path);
    std::ostringstream text;
    // An empty file leaves the text empty, and readPlan reports that as a plan without a header.
    text << file.rdbuf();
    if (file.bad())
        return failed("cannot read the plan " + path);
    return readPlan(text.str(), path, resolve);
}

// `stored` is taken by value, so each row starts from the same stored records and no row's values
// carry over into the next.
DeviceRecords recordsFor(DeviceRecords stored, const Plan& plan, const PlanRow& row)
{
    // `row` must come from this `plan`, as its cells hold only column indexes; at() throws on an
    // index beyond the columns.
    for (const PlanCell& cell : row.cells)
        plan.columns.at(cell.column).put(stored, cell.value);
    return stored;
}

}  // namespace Kelvaron::Provision
