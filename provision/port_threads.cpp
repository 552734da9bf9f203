// SPDX-License-Identifier: MIT
#include "provision/port_threads.h"

#include <algorithm>

namespace Kelvaron::Provision {

PortThreads::PortThreads(std::size_t count)
{
    for (std::size_t i = 0; i < std::max<std::size_t>(count, 1); ++i) {
        threads_.push_back(std::make_unique<QThread>());
        threads_.back()->setObjectName(QString("port thread %1").arg(i + 1));
        threads_.back()->start();
    }
}

PortThreads::~PortThreads()
{
    for (const auto& thread : threads_)
        thread->quit();
    for (const auto& thread : threads_)
        thread->wait();
}

QThread& PortThreads::next()
{
    QThread& thread = *threads_[next_];
    next_ = (next_ + 1) % threads_.size();
    return thread;
}

}  // namespace Kelvaron::Provision
