// SPDX-License-Identifier: MIT
#include "link/configure_command.h"

#include "document/device_config.h"
#include "document/json_writer.h"
#include "link/configure_refusal.h"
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
    if (waiting_)
        return;
    if (!sealKeyReady_) {
        configure(from, to);
        emit finished();
        return;
    }
    waiting_ = true;
    sealKeyReady_(this, [this, from, to] {
        waiting_ = false;
        configure(from, to);
        emit finished();
    });
}

void ConfigureCommand::configure(const std::string& from, const std::string& to)
{
    // A new press: an answer still due is one to a configuration the
    // technician has moved on from.
    forgetAnswer();
    const LoadedRecords loaded = loadDeviceRecordsReported(settingsDatabasePath);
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
        return;
    }
    if (!portOpen)
        return;
    const ConfigureLine line = configureLine(loaded.records, from, to);
    if (!link_.send(line.wire)) {
        emit notSent("The configuration could not be sent to the device.", link_.failureText());
        return;
    }
    writeDiagnostic(stdout, {line.log});
    awaitingAnswer_ = true;
    answerTimer_.start();
}

}  // namespace Kelvaron
