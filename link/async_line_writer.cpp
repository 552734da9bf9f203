// SPDX-License-Identifier: MIT
#include "link/async_line_writer.h"

#include "link/line_writer.h"

#include <QSocketNotifier>

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace Kelvaron {

AsyncLineWriter::AsyncLineWriter(QObject* parent) : QObject(parent), deadline_(this)
{
    deadline_.setSingleShot(true);
    deadline_.setTimerType(Qt::PreciseTimer);
    // Nothing more goes out after the deadline; what the kernel still queues
    // is thrown away, so no piece of the line reaches the device later.
    connect(&deadline_, &QTimer::timeout, this, [this] {
        LineWrite cut = progress_;
        cut.discarded = discardQueuedOutput(fd_);
        finish(cut);
    });
}

AsyncLineWriter::~AsyncLineWriter() = default;

void AsyncLineWriter::start(int fd, std::string bytes, std::chrono::steady_clock::time_point deadline)
{
    using namespace std::chrono;
    cancel();
    fd_ = fd;
    bytes_ = std::move(bytes);
    progress_ = {};
    // A descriptor with room is writable at once, so the first write comes
    // with the next turn of the event loop, never inside this call.
    // A child, so it moves to another thread with the writer.
    notifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write, this);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &AsyncLineWriter::writeWhatFits);
    const auto left = duration_cast<milliseconds>(deadline - steady_clock::now());
    deadline_.start(std::max(left, milliseconds::zero()));
}

void AsyncLineWriter::cancel()
{
    deadline_.stop();
    notifier_.reset();
    bytes_.clear();
}

void AsyncLineWriter::writeWhatFits()
{
    while (progress_.handed < bytes_.size()) {
        const ssize_t n = ::write(fd_, bytes_.data() + progress_.handed, bytes_.size() - progress_.handed);
        if (n > 0) {
            progress_.handed += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN) {
            LineWrite failed = progress_;
            failed.error = errno;
            finish(failed);
            return;
        }
        return;  // full: the notifier says when there is room again
    }
    LineWrite whole = progress_;
    whole.whole = true;
    finish(whole);
}

void AsyncLineWriter::finish(LineWrite written)
{
    deadline_.stop();
    // Called from the notifier's own signal: it goes once that has returned.
    notifier_->setEnabled(false);
    notifier_.release()->deleteLater();
    bytes_.clear();
    emit done(written);
}

}  // namespace Kelvaron
