// SPDX-License-Identifier: MIT
// Hands one line to a serial port's descriptor under one deadline without
// stopping the event loop: it writes what the descriptor takes, waits for room
// on a write notifier, and a timer at the deadline ends the line as cut. The
// outcomes are those of writeLine (line_writer.h): whole, cut with what the
// kernel still queues thrown away, or failed with an errno.
#pragma once

#include "link/line_write.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <memory>
#include <string>

class QSocketNotifier;

namespace Kelvaron {

class AsyncLineWriter : public QObject {
    Q_OBJECT
public:
    explicit AsyncLineWriter(QObject* parent = nullptr);
    ~AsyncLineWriter() override;
    AsyncLineWriter(const AsyncLineWriter&) = delete;
    AsyncLineWriter& operator=(const AsyncLineWriter&) = delete;

    // `fd` is non-blocking and stays open until done or cancel(). The first
    // bytes go when the event loop next runs; done() comes after this call.
    void start(int fd, std::string bytes, std::chrono::steady_clock::time_point deadline);
    // Ends the line under way without a report (its descriptor is closing).
    void cancel();
    bool busy() const { return notifier_ != nullptr; }

signals:
    void done(const Kelvaron::LineWrite& written);

private:
    void writeWhatFits();
    void finish(LineWrite written);

    int fd_ = -1;
    std::string bytes_;
    LineWrite progress_;
    std::unique_ptr<QSocketNotifier> notifier_;  // a child, as the timer
    QTimer deadline_;                            // a child: it moves to another thread with the writer
};

}  // namespace Kelvaron
