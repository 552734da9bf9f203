// SPDX-License-Identifier: MIT
#include "provision/result_log.h"

#include "document/json_writer.h"

#include <charconv>

namespace Kelvaron::Provision {

namespace {

// Builds one JSON object in a string, member by member in the order of the calls. The buffer
// starts with its opening brace, and finished() adds the closing one and the line end.
class JsonLine {
public:
    void text(const char* key, const std::string& value)
    {
        next(key);
        Json::dumpString(value, out_);
    }
    void text(const char* key, const QString& value) { text(key, value.toStdString()); }
    // The value goes in unescaped, so it must already be valid JSON: a number or a nested object.
    void raw(const char* key, const std::string& json)
    {
        next(key);
        out_ += json;
    }
    // Callable only on an rvalue, since it moves the buffer out; hence std::move(line).finished()
    // at the callers.
    std::string finished() && { return std::move(out_) + "}\n"; }

private:
    void next(const char* key)
    {
        // A size above 1 means a member already follows the brace, so a comma is due.
        out_ += out_.size() > 1 ? ", " : "";
        Json::dumpString(key, out_);
        out_ += ": ";
    }
    std::string out_ = "{";
};

std::string deviceObject(const DeviceFacts& device)
{
    JsonLine object;
    const std::pair<const char*, const std::string*> facts[] = {
        {"serial_number", &device.serialNumber}, {"vendor_id", &device.vendorId}, {"product_id", &device.productId},
        {"manufacturer", &device.manufacturer},  {"product", &device.product},
    };
    for (const auto& [key, value] : facts) {
        // Unknown facts are left out rather than written empty; with none known the object is {}.
        if (!value->empty())
            object.text(key, *value);
    }
    std::string json = std::move(object).finished();
    json.pop_back();  // its line end
    return json;
}

std::string valuesObject(const std::vector<std::pair<std::string, Json::Value>>& values)
{
    std::string json = "{";
    for (const auto& [heading, value] : values) {
        json += json.size() > 1 ? ", " : "";
        Json::dumpString(heading, json);
        json += ": " + Json::dump(value);
    }
    return json + "}";
}

// A device may echo what it read: its passcode is never written.
std::string masked(std::string line, const std::string& passcode)
{
    // An empty search text matches at every position, so the loop below would insert masks without
    // end.
    if (passcode.empty())
        return line;
    const std::string mask = maskedPasscode;
    std::size_t at = line.find(passcode);
    while (at != std::string::npos) {
        line.replace(at, passcode.size(), mask);
        // The search resumes behind the mask. A passcode made of asterisks would otherwise be
        // found again inside it, and the loop would not end.
        at = line.find(passcode, at + mask.size());
    }
    return line;
}

// With a point whatever the locale: the record is read by programs.
std::string secondsText(double seconds)
{
    char text[32];
    // to_chars writes no terminator, so the returned end bounds the string. 1.5 becomes "1.500".
    const auto end = std::to_chars(text, text + sizeof text, seconds, std::chars_format::fixed, 3).ptr;
    return std::string(text, end);
}

}  // namespace

namespace {

struct Outcome {
    QString verdict;
    QString line;
    QString reason;
    double seconds = 0;
};

// Both kinds of record are built here, so they share their keys and order; only plan_row may be
// absent.
std::string record(const LogSubject& subject, const Outcome& outcome, const QDateTime& time)
{
    JsonLine line;
    line.text("time", time.toUTC().toString(Qt::ISODateWithMs));
    line.text("port", subject.port);
    line.text("resolved_port", subject.resolvedPort);
    line.raw("device", deviceObject(subject.device));
    if (subject.planRow > 0)
        line.raw("plan_row", std::to_string(subject.planRow));
    line.text("from", subject.from);
    line.text("to", subject.to);
    line.raw("values", valuesObject(subject.values));
    line.raw("sent", Json::dump(subject.sent));
    line.text("verdict", outcome.verdict);
    // Masked before text() escapes it: a passcode holding a quote or backslash would no longer
    // match in the escaped line.
    line.text("line", masked(outcome.line.toStdString(), subject.passcode));
    line.text("reason", masked(outcome.reason.toStdString(), subject.passcode));
    line.raw("seconds", secondsText(outcome.seconds));
    return std::move(line).finished();
}

}  // namespace

std::string logRecord(const LogSubject& subject, const PortResult& result, const QDateTime& time)
{
    return record(subject, {verdictName(result.verdict), result.deviceLine, result.reason, result.seconds}, time);
}

std::string notFinishedRecord(const LogSubject& subject, const QDateTime& time)
{
    // The line is empty, and the 0 seconds are written as 0.000.
    return record(subject, {"not finished", {}, "the run was stopped before the device's answer", 0}, time);
}

}  // namespace Kelvaron::Provision
