// SPDX-License-Identifier: MIT
#include "provision/port_threads.h"

#include <algorithm>

namespace Kelvaron::Provision {

PortThreads::PortThreads(std::size_t count) : count_(std::max<std::size_t>(count, 1)) { threads_.reserve(count_); }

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
    // Each thread is started as it is first handed out: the first ports are
    // opened on it while the next threads start.
    if (threads_.size() < count_) {
        threads_.push_back(std::make_unique<QThread>());
        threads_.back()->setObjectName(QString("port thread %1").arg(threads_.size()));
        threads_.back()->start();
        markers_.push_back(std::make_unique<QObject>());
        markers_.back()->moveToThread(threads_.back().get());
        return *threads_.back();
    }
    QThread& thread = *threads_[next_];
    next_ = (next_ + 1) % threads_.size();
    return thread;
}

}  // namespace Kelvaron::Provision
