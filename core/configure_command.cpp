// SPDX-License-Identifier: MIT
#include "core/configure_command.h"

#include "core/configure_refusal.h"
#include "core/seal_key_ready.h"
#include "core/store_thread.h"
#include "document/device_config.h"
#include "document/json_writer.h"
#include "link/device_link.h"
#include "link/line_splitter.h"
#include "link/wire_encoding.h"
#include "store/diagnostics.h"
#include "store/settings_store.h"

#include <cstdio>
#include <utility>

namespace Kelvaron {

namespace {

constexpr const char* sentBanner = "--------------------SENT--------------";
constexpr const char* endBanner = "---------------------END----------------\n";

// The passphrase as the device reads it on the wire (inside its JSON string)
// and as it is stored, each as a received line reads it.
PassphraseMask passphraseMaskOf(const std::string& passphrase)
{
    std::string quoted;
    Json::dumpString(passphrase, quoted);
    const std::string wire = toWireText(std::string_view(quoted).substr(1, quoted.size() - 2));
    std::string stored;
    for (const char byte : passphrase)
        stored += visibleByte(byte);
    return PassphraseMask({wire, stored});
}

}  // namespace

// The document is built once; the logged copy is the same value with the
// Wi-Fi passphrase's member masked, so the two cannot tell of different rows.
ConfigureLine configureLine(const DeviceRecords& records, const std::string& from, const std::string& to)
{
    const Json::Value document = deviceConfigDocument(records, from, to);
    Json::Value::Object masked = document.members();
    Json::Value::Object wifi = masked.at("wifi").members();
    wifi.insert_or_assign("password", Json::Value(std::string(maskedPassphrase)));
    masked.insert_or_assign("wifi", Json::Value(std::move(wifi)));
    return {toWireText(Json::dump(document)) + "\n", sentBanner + Json::dump(masked) + "\n" + endBanner,
            passphraseMaskOf(records.wifi.password)};
}

ConfigureCommand::ConfigureCommand(DeviceLink& link, QObject* parent) : QObject(parent), link_(link)
{
    connect(&link_, &DeviceLink::sent, this, &ConfigureCommand::lineSent);
    connect(&link_, &DeviceLink::received, this,
            [this](const std::vector<std::string>& lines) { emit shown(answer_.judge(lines)); });
    connect(&link_, &DeviceLink::connectionLost, this, &ConfigureCommand::forgetAnswer);
    connect(&answer_, &AnswerWatcher::answered, this, [this](ReplyVerdict verdict, const std::string& line) {
        emit answered(verdict, QString::fromLatin1(line));
    });
    connect(&answer_, &AnswerWatcher::noAnswer, this, &ConfigureCommand::noAnswer);
}

void ConfigureCommand::run(const std::string& from, const std::string& to)
{
    if (busy_)
        return;
    busy_ = true;
    emit started();
    whenSealKeyReady(KeyUse::Open, this, [this, from, to] { readRecords(from, to); });
}

// The five loads wait for another program's lock on the store's thread.
void ConfigureCommand::readRecords(const std::string& from, const std::string& to)
{
    runInStoreThread<LoadedRecords>(
        this, KeyUse::Open, [] { return loadDeviceRecordsReported(settingsDatabasePath); },
        [this, from, to](const LoadedRecords& loaded) { configure(loaded, from, to); });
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
    answer_.sending(line.wire, line.mask);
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
    answer_.awaitAnswer();
    finish();
}

void ConfigureCommand::finish()
{
    busy_ = false;
    emit finished();
}

}  // namespace Kelvaron
