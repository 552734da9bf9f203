// SPDX-License-Identifier: MIT
#include "core/configure_command.h"

#include "core/configure_refusal.h"
#include "document/device_config.h"
#include "document/json_writer.h"
#include "link/device_link.h"
#include "link/wire_encoding.h"
#include "store/diagnostics.h"
#include "store/settings_store.h"

#include <cstdio>
#include <utility>

namespace Kelvaron {

namespace {

constexpr const char* sentBanner = "--------------------SENT--------------";
constexpr const char* endBanner = "---------------------END----------------\n";
constexpr const char* maskedPassphrase = "********";

}  // namespace

// The document is built once; the logged copy is the same value with the
// Wi-Fi passphrase's member masked, so the two cannot tell of different rows.
ConfigureLine configureLine(const DeviceRecords& records, const std::string& from, const std::string& to)
{
    const Json::Value document = deviceConfigDocument(records, from, to);
    Json::Value::Object masked = document.members();
    Json::Value::Object wifi = masked.at("wifi").members();
    wifi.insert_or_assign("password", Json::Value(maskedPassphrase));
    masked.insert_or_assign("wifi", Json::Value(std::move(wifi)));
    return {toWireText(Json::dump(document)) + "\n", sentBanner + Json::dump(masked) + "\n" + endBanner};
}

ConfigureCommand::ConfigureCommand(DeviceLink& link, QObject* parent) : QObject(parent), link_(link)
{
    answerTimer_.setSingleShot(true);
    answerTimer_.setInterval(answerTime);
    connect(&answerTimer_, &QTimer::timeout, this, &ConfigureCommand::noAnswer);
    connect(&link_, &DeviceLink::sent, this, &ConfigureCommand::lineSent);
}

void ConfigureCommand::judge(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines) {
        if (!awaitingAnswer_)
            return;
        const ReplyVerdict verdict = replyVerdict(line);
        if (verdict == ReplyVerdict::None)
            continue;
        forgetAnswer();
        emit answered(verdict, QString::fromLatin1(line));
    }
}

void ConfigureCommand::forgetAnswer()
{
    awaitingAnswer_ = false;
    answerTimer_.stop();
}

void ConfigureCommand::run(const std::string& from, const std::string& to)
{
    if (busy_)
        return;
    busy_ = true;
    emit started();
    if (!sealKeyReady_) {
        readRecords(from, to);
        return;
    }
    sealKeyReady_(this, [this, from, to] { readRecords(from, to); });
}

void ConfigureCommand::readRecords(const std::string& from, const std::string& to)
{
    if (!recordsLoad_) {
        configure(loadDeviceRecordsReported(settingsDatabasePath), from, to);
        return;
    }
    recordsLoad_(this, [this, from, to](const LoadedRecords& loaded) { configure(loaded, from, to); });
}

void ConfigureCommand::configure(const LoadedRecords& loaded, const std::string& from, const std::string& to)
{
    // A new press: an answer still due is one to a configuration the
    // technician has moved on from.
    forgetAnswer();
    const bool portOpen = link_.isOpen();
    if (!portOpen) {
        writeDiagnostic(stdout, {"FAILED!"});
        emit noPortSelected();
    }
    // Records that failed to load are blanks, not the stored settings: the
    // device would answer SAVED to a wrong configuration.
    if (!loaded.failed.empty()) {
        writeDiagnostic(stderr, {notSentLine(loaded.failed)});
        emit notSent("The configuration was not sent.",
                     notSentDetails(loaded.failed, portOpen ? PortReady::Open : PortReady::NoneOpen));
        finish();
        return;
    }
    if (!portOpen) {
        finish();
        return;
    }
    const ConfigureLine line = configureLine(loaded.records, from, to);
    sentLog_ = line.log;
    sending_ = true;
    link_.startSend(line.wire);
}

void ConfigureCommand::lineSent(bool whole, const QString& why)
{
    if (!sending_)
        return;  // a line some other caller sent
    sending_ = false;
    if (!whole) {
        sentLog_.clear();
        emit notSent("The configuration could not be sent to the device.", why);
        finish();
        return;
    }
    writeDiagnostic(stdout, {std::exchange(sentLog_, {})});
    // The answer is due from the last byte on.
    awaitingAnswer_ = true;
    answerTimer_.start();
    finish();
}

void ConfigureCommand::finish()
{
    busy_ = false;
    emit finished();
}

}  // namespace Kelvaron
