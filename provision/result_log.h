// SPDX-License-Identifier: MIT
// The results log (--log FILE): one JSON line per device, appended whole as
// each device finishes, telling when, which device, what it was sent and how
// it answered. The Wi-Fi passcode is masked in the values, the document and
// the device's line.
#pragma once

#include "document/json_value.h"
#include "provision/append_file.h"
#include "provision/platform.h"
#include "provision/port_result.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Kelvaron::Provision {

inline constexpr const char* maskedPasscode = "********";

// What one device was sent, known before it is sent.
struct LogSubject {
    QString port;          // as given
    QString resolvedPort;  // the device it names
    DeviceFacts device;
    std::string from;
    std::string to;
    int planRow = 0;                                          // 0 without a plan
    std::vector<std::pair<std::string, Json::Value>> values;  // the plan's, passcode masked
    Json::Value sent = Json::Value::Object{};                 // the document, passcode masked
    std::string passcode;                                     // to mask in the device's line; never written
};

// Pure, for the tests: the record with its line end.
std::string logRecord(const LogSubject& subject, const PortResult& result, const QDateTime& time);

// The record of a device the run was stopped before (SIGINT, SIGTERM):
// verdict "not finished".
std::string notFinishedRecord(const LogSubject& subject, const QDateTime& time);

class ResultLog {
public:
    explicit ResultLog(std::unique_ptr<AppendFile> file) : file_(std::move(file)) { }

    // Appends a record; false, with why, when it did not go whole.
    bool add(const std::string& record, std::string& problem) { return file_->append(record, problem); }

private:
    std::unique_ptr<AppendFile> file_;
};

}  // namespace Kelvaron::Provision
