// SPDX-License-Identifier: MIT
#include "provision/port_run.h"

#include "link/device_reply.h"
#include "link/serial_port.h"

namespace Kelvaron::Provision {

PortRun::PortRun(QString label, QString portName, std::chrono::milliseconds answerTime, QObject* parent)
    : QObject(parent), label_(std::move(label)), portName_(std::move(portName)), answerTime_(answerTime),
      port_(makeSerialPort()), link_(*port_)
{
    answerTimer_.setSingleShot(true);
    answerTimer_.setTimerType(Qt::PreciseTimer);
    answerTimer_.setInterval(answerTime_);
    connect(&answerTimer_, &QTimer::timeout, this, [this] {
        finish(PortVerdict::NoAnswer, {},
               QString("no answer within %1 s of the last byte")
                   .arg(static_cast<double>(answerTime_.count()) / 1000.0, 0, 'g', 6));
    });
    connect(port_.get(), &SerialPort::readyRead, this, &PortRun::readReplies);
    connect(&link_, &DeviceLink::connectionLost, this,
            [this](const QString& why) { finish(PortVerdict::HungUp, {}, why); });
}

PortRun::~PortRun() = default;

void PortRun::start(std::string wire, QThread& portThread)
{
    wire_ = std::move(wire);
    portThread_ = &portThread;
    // The port's open makes its descriptor's notifier in the port's own
    // thread: the port goes over for the opening and comes back opened, its
    // notifier with it. The link is touched there only until it is back.
    QThread* home = thread();
    port_->moveToThread(portThread_);
    QMetaObject::invokeMethod(
        port_.get(),
        [this, home] {
            clock_.start();
            const bool opened = link_.open(portName_);
            port_->moveToThread(home);
            QMetaObject::invokeMethod(
                this, [this, opened] { sendLine(opened); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void PortRun::sendLine(bool opened)
{
    // Lost since its opening: finish() has said so.
    if (finished_)
        return;
    if (!opened)
        return finish(PortVerdict::NotOpened, {}, link_.failureText());
    // Whatever the device said before this line is no answer to it.
    link_.readLines();
    if (!link_.send(wire_))
        return finish(PortVerdict::NotSent, {}, link_.failureText());
    awaitingAnswer_ = true;
    answerTimer_.start();
}

void PortRun::readReplies()
{
    for (std::string line : link_.readLines()) {
        if (!awaitingAnswer_)
            return;
        const ReplyVerdict verdict = replyVerdict(line);
        if (verdict == ReplyVerdict::None)
            continue;
        while (!line.empty() && line.back() == '\r')
            line.pop_back();
        finish(verdict == ReplyVerdict::Success ? PortVerdict::Success : PortVerdict::Refusal,
               QString::fromLatin1(line), {});
    }
}

void PortRun::finish(PortVerdict verdict, const QString& deviceLine, const QString& reason)
{
    // A port lost after its verdict, or while the line went out, ends nothing more.
    if (finished_)
        return;
    finished_ = true;
    awaitingAnswer_ = false;
    answerTimer_.stop();
    PortResult result{label_, verdict, deviceLine, reason, 0};
    if (!link_.isOpen()) {
        link_.close();
        result.seconds = static_cast<double>(clock_.nsecsElapsed()) / 1e9;
        emit finished(result);
        return;
    }
    // The close releases the lock file, on the port thread as the opening
    // took it. Nothing the port says from now on is for this run.
    port_->disconnect();
    QThread* home = thread();
    port_->moveToThread(portThread_);
    QMetaObject::invokeMethod(
        port_.get(),
        [this, home, result]() mutable {
            port_->close();
            port_->moveToThread(home);
            QMetaObject::invokeMethod(
                this,
                [this, result]() mutable {
                    link_.close();
                    result.seconds = static_cast<double>(clock_.nsecsElapsed()) / 1e9;
                    emit finished(result);
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

}  // namespace Kelvaron::Provision
