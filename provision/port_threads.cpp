// SPDX-License-Identifier: MIT
#include "provision/port_threads.h"

#include <algorithm>

namespace Kelvaron::Provision {

// Every thread is started, and has its event loop's descriptors, before any
// port is opened: without a file descriptor left (ports open up to the
// process's limit), a thread starting later would end the program in its
// event dispatcher rather than fail one port's opening.
PortThreads::PortThreads(std::size_t count) : count_(std::max<std::size_t>(count, 1))
{
    threads_.reserve(count_);
    for (std::size_t i = 0; i < count_; ++i) {
        threads_.push_back(std::make_unique<QThread>());
        threads_.back()->setObjectName(QString("port thread %1").arg(i + 1));
        threads_.back()->start();
        markers_.push_back(std::make_unique<QObject>());
        markers_.back()->moveToThread(threads_.back().get());
    }
    drain();
}

PortThreads::~PortThreads()
{
    for (const auto& thread : threads_)
        thread->quit();
    for (const auto& thread : threads_)
        thread->wait();
}

// Each thread runs its work in order: a call queued behind it returns once
// the work before it is done.
void PortThreads::drain()
{
    for (const auto& marker : markers_)
        QMetaObject::invokeMethod(
            marker.get(), [] {}, Qt::BlockingQueuedConnection);
}

QThread& PortThreads::next()
{
    QThread& thread = *threads_[next_];
    next_ = (next_ + 1) % threads_.size();
    return thread;
}

}  // namespace Kelvaron::Provision
