// SPDX-License-Identifier: MIT
// One port's configuration: open, send the line whole, wait for the device's
// verdict as the window judges it (the first line with a verdict after the
// last byte), close. Each run has its own port object; all wait on the
// caller's event loop. The opening with the line, and the closing, run on a
// port thread (port_threads.h): they take and release the port's lock file,
// and the lines of many ports go out side by side.
#pragma once

#include "core/answer_watcher.h"
#include "link/device_link.h"
#include "link/device_reply.h"
#include "link/passphrase_mask.h"
#include "provision/port_result.h"

#include <QElapsedTimer>
#include <QObject>
#include <QThread>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

namespace Kelvaron {
class SerialPort;
}

namespace Kelvaron::Provision {

class PortRun : public QObject {
    Q_OBJECT
public:
    // `label` names the port in the results; `portName` is what is opened.
    PortRun(QString label, QString portName, std::chrono::milliseconds answerTime, QObject* parent = nullptr);
    ~PortRun() override;

    // Opens the port and sends `wire` on `portThread`, then waits for the
    // verdict on this object's thread; finished() follows, once, after this
    // call. `mask` hides the passphrase in the device's lines.
    void start(std::string wire, PassphraseMask mask, QThread& portThread);

    // Once `stopping` is set, a port not opened yet is not opened and a line
    // not begun is not sent; a line going out finishes or reaches its
    // deadline. The run then ends without finished(). A run that ends after
    // it closes its port at once, on this object's thread.
    void setStopFlag(const std::atomic<bool>& stopping) { stopping_ = &stopping; }

signals:
    void finished(const Kelvaron::Provision::PortResult& result);

private:
    enum class Outcome { NotOpened, NotSent, Sent, Stopped };
    bool stopping() const { return stopping_ && stopping_->load(); }
    // On the port thread.
    Outcome openAndSend();
    void awaitVerdict(Outcome outcome);
    void answered(ReplyVerdict verdict, const std::string& line);
    void finish(PortVerdict verdict, const QString& deviceLine, const QString& reason);

    QString label_;
    QString portName_;
    std::chrono::milliseconds answerTime_;
    std::string wire_;
    QThread* portThread_ = nullptr;
    std::unique_ptr<SerialPort> port_;
    DeviceLink link_;
    AnswerWatcher answer_;
    QElapsedTimer clock_;
    std::chrono::steady_clock::time_point lastByte_;
    bool finished_ = false;
    const std::atomic<bool>* stopping_ = nullptr;
};

}  // namespace Kelvaron::Provision
