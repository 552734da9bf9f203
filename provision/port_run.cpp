// SPDX-License-Identifier: MIT
#include "provision/port_run.h"

#include "link/serial_port.h"

namespace Kelvaron::Provision {

PortRun::PortRun(QString label, QString portName, std::chrono::milliseconds answerTime, QObject* parent)
    : QObject(parent), label_(std::move(label)), portName_(std::move(portName)), answerTime_(answerTime),
      port_(makeSerialPort()), link_(*port_), answer_(answerTime)
{
    connect(&answer_, &AnswerWatcher::noAnswer, this, [this] {
        finish(PortVerdict::NoAnswer, {},
               QString("no answer within %1 s of the last byte")
                   .arg(static_cast<double>(answerTime_.count()) / 1000.0, 0, 'g', 6));
    });
    // The report holds only the verdict's line: the lines as shown are not kept.
    connect(&link_, &DeviceLink::received, this,
            [this](const std::vector<std::string>& lines) { static_cast<void>(answer_.judge(lines)); });
    connect(&answer_, &AnswerWatcher::answered, this, &PortRun::answered);
    connect(&link_, &DeviceLink::connectionLost, this,
            [this](const QString& why) { finish(PortVerdict::HungUp, {}, why); });
}

PortRun::~PortRun() = default;

void PortRun::start(std::string wire, PassphraseMask mask, QThread& portThread)
{
    wire_ = std::move(wire);
    answer_.sending(wire_, std::move(mask));
    portThread_ = &portThread;
    // The port's open makes its descriptor's notifier in the port's own
    // thread: the port goes over for the opening and the line, and comes
    // back, its notifier with it, to wait for the verdict here. The link is
    // touched there only until it is back.
    QThread* home = thread();
    port_->moveToThread(portThread_);
    QMetaObject::invokeMethod(
        port_.get(),
        [this, home] {
            clock_.start();
            const Outcome outcome = openAndSend();
            port_->moveToThread(home);
            QMetaObject::invokeMethod(
                this, [this, outcome] { awaitVerdict(outcome); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

PortRun::Outcome PortRun::openAndSend()
{
    if (stopping())
        return Outcome::Stopped;
    if (!link_.open(portName_))
        return Outcome::NotOpened;
    // Whatever the device said before this line is no answer to it: a late
    // SAVED to an earlier run that gave up on it may still wait in an
    // adapter's queue, and the port reads the system's queue only once its
    // line is out. The window need not: it opens its port long before a
    // CONFIGURE and shows the early lines on its debug page.
    port_->discardInput();
    if (stopping()) {
        link_.close();
        return Outcome::Stopped;
    }
    // On the port's thread, the ports' lines go out side by side, and one
    // device that stops taking its line holds up no other port's wait.
    if (!link_.send(wire_))
        return Outcome::NotSent;
    lastByte_ = std::chrono::steady_clock::now();
    // Set before the port goes back, so that a verdict it reads there at
    // once is taken.
    answer_.expectAnswer();
    return Outcome::Sent;
}

void PortRun::awaitVerdict(Outcome outcome)
{
    // Lost since its opening, or answered already: finish() has said so.
    if (finished_)
        return;
    switch (outcome) {
    case Outcome::NotOpened:
        return finish(PortVerdict::NotOpened, {}, link_.failureText());
    case Outcome::NotSent:
        return finish(PortVerdict::NotSent, {}, link_.failureText());
    case Outcome::Stopped:
        return;
    case Outcome::Sent:
        break;
    }
    // The answer time runs from the last byte, taken on the port's thread.
    answer_.startAnswerTime(lastByte_);
}

void PortRun::answered(ReplyVerdict verdict, const std::string& line)
{
    finish(verdict == ReplyVerdict::Success ? PortVerdict::Success : PortVerdict::Refusal, QString::fromLatin1(line),
           {});
}

void PortRun::finish(PortVerdict verdict, const QString& deviceLine, const QString& reason)
{
    // A port lost after its verdict, or while the line went out, ends nothing more.
    if (finished_)
        return;
    finished_ = true;
    answer_.forget();
    PortResult result{label_, verdict, deviceLine, reason, 0};
    // Stopping, the port threads take no more work.
    if (!link_.isOpen() || stopping()) {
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
