// SPDX-License-Identifier: MIT
// Port events made by the test instead of udev (no adapter can be plugged
// here): a pipe stands for the udev socket, so the window watches a real
// descriptor. Each byte is one event: 'a' add, 'r' remove, 'c' change.
#pragma once

#include "link/port_events.h"

#include <QtGlobal>

#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace Kelvaron::LinkTest {

class FakePortEvents {
public:
    FakePortEvents()
    {
        if (::pipe2(fds_, O_NONBLOCK | O_CLOEXEC) != 0)
            qFatal("pipe2 failed");
    }
    ~FakePortEvents()
    {
        ::close(fds_[0]);
        ::close(fds_[1]);
    }
    FakePortEvents(const FakePortEvents&) = delete;
    FakePortEvents& operator=(const FakePortEvents&) = delete;

    // The window's end; it reads the events this object sends.
    std::unique_ptr<PortEventSource> source() const { return std::make_unique<Source>(fds_[0]); }

    void plugIn() { send('a'); }
    void unplug() { send('r'); }
    void change() { send('c'); }

private:
    class Source : public PortEventSource {
    public:
        explicit Source(int fd) : fd_(fd) { }
        int descriptor() const override { return fd_; }
        bool takeEvents() override
        {
            bool portCameOrWent = false;
            char event;
            while (::read(fd_, &event, 1) == 1)
                portCameOrWent = portCameOrWent || event == 'a' || event == 'r';
            return portCameOrWent;
        }

    private:
        int fd_;
    };

    void send(char event)
    {
        if (::write(fds_[1], &event, 1) != 1)
            qFatal("fake port event not written");
    }

    int fds_[2] = {-1, -1};
};

}  // namespace Kelvaron::LinkTest
