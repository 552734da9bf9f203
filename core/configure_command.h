// SPDX-License-Identifier: MIT
// CONFIGURE: reads the five records, builds the configuration document and
// sends it to the device as one line. It reports what happened; the window
// decides what the technician sees.
#pragma once

#include "core/answer_watcher.h"
#include "document/device_config.h"
#include "document/device_document.h"
#include "link/device_reply.h"
#include "link/passphrase_mask.h"

#include <QObject>

#include <chrono>
#include <string>
#include <vector>

namespace Kelvaron {

class DeviceLink;

struct ConfigureLine {
    std::string wire;     // 7-bit ASCII document and "\n", as it goes to the port
    std::string log;      // the SENT log: banners around the document as built,
                          // the Wi-Fi passphrase as eight asterisks
    PassphraseMask mask;  // the passphrase as a device's line may hold it
};

// Pure: the wire line and the log from the same records.
ConfigureLine configureLine(const DeviceRecords& records, const std::string& from, const std::string& to);

class ConfigureCommand : public QObject {
    Q_OBJECT
public:
    // How long the device has to answer a configuration that went out whole,
    // from its last byte.
    static constexpr std::chrono::milliseconds answerTime{10000};

    explicit ConfigureCommand(DeviceLink& link, QObject* parent = nullptr);

    // answerTime unless set.
    void setAnswerTime(std::chrono::milliseconds time) { answer_.setAnswerTime(time); }

    // The whole command. The database is read whether or not the port is
    // open. Without an open port "FAILED!" goes to standard output, with no
    // line break, and noPortSelected() tells the window. When a record could
    // not be read (an absent one has its defaults and is no failure) nothing
    // is sent: "Configuration not sent: " and the interfaces go to standard
    // error and notSent() says which, why and what to do. Otherwise the line
    // is written once and, once the port has taken all of it, the SENT log
    // goes to standard output. A failed write is reported by notSent() too.
    // The route is the one of the press. The command waits for the key (the
    // keychain asked ahead), the five records (read on the store's thread) and
    // the port without stopping the window: started() comes at once and
    // finished() once it is over. A press while an earlier one is under way
    // does nothing: that one sends once.
    void run(const std::string& from, const std::string& to);
    bool busy() const { return busy_; }
    // A configuration went out whole and has had no verdict yet.
    bool awaitingAnswer() const { return answer_.awaiting(); }

    // The link's received lines are judged as they come (answer_watcher.h):
    // only a configuration sent whole in this connection can be answered,
    // also after answerTime has passed; the device's echo of the line sent is
    // never the answer. shown() hands each pass of them on as they are shown.

    // The port was opened or closed (a lost one the command sees itself):
    // nothing sent before awaits an answer.
    void forgetAnswer() { answer_.forget(); }

signals:
    void noPortSelected();
    void started();   // a press is taken: the records are read, then sent
    void finished();  // the command of a press is over, sent or not
    // Nothing went to the device: `what` happened and `why`, for the technician.
    void notSent(const QString& what, const QString& why);
    // The device's verdict (success or refusal) on the configuration sent,
    // with its line.
    void answered(Kelvaron::ReplyVerdict verdict, const QString& line);
    // No verdict within answerTime of the last byte; a late one may follow.
    void noAnswer();
    // The lines the link received in one pass, in order, as the debug page
    // shows them: the passphrase of the last line sent masked. After their
    // verdict, if one of them answered.
    void shown(const std::vector<std::string>& lines);

private:
    void readRecords(const std::string& from, const std::string& to);
    void configure(const LoadedRecords& loaded, const std::string& from, const std::string& to);
    void lineSent(bool whole, const QString& why);
    void finish();

    DeviceLink& link_;
    bool busy_ = false;     // a press is under way
    bool sending_ = false;  // its line is going out
    std::string sentLog_;   // written once the line has gone whole
    AnswerWatcher answer_{answerTime};
};

}  // namespace Kelvaron
