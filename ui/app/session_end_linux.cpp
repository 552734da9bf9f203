// SPDX-License-Identifier: MIT
// SIGTERM and SIGHUP write a byte to a pipe (all a signal handler may do);
// the window's thread reads it and closes the window.
#include "ui/app/session_end.h"

#include <QSocketNotifier>
#include <QWidget>

#include <array>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace Kelvaron {

namespace {

constexpr std::array endingSignals{SIGTERM, SIGHUP};

// The pipe's write end for the handler; -1 while no watch is installed.
volatile sig_atomic_t signalWriteEnd = -1;

void onEndingSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    if (signalWriteEnd >= 0) [[maybe_unused]]
        const ssize_t written = ::write(signalWriteEnd, &byte, 1);
    errno = saved;
}

}  // namespace

struct CloseAtSessionEnd::Watch {
    std::array<int, 2> pipe{-1, -1};
    std::unique_ptr<QSocketNotifier> notifier;
    std::array<struct sigaction, endingSignals.size()> before{};

    ~Watch()
    {
        notifier.reset();
        if (pipe[1] >= 0)
            for (std::size_t i = 0; i < endingSignals.size(); ++i)
                ::sigaction(endingSignals[i], &before[i], nullptr);
        signalWriteEnd = -1;
        for (const int fd : pipe)
            if (fd >= 0)
                ::close(fd);
    }
};

CloseAtSessionEnd::CloseAtSessionEnd(QWidget& window) : watch_(std::make_unique<Watch>())
{
    if (::pipe2(watch_->pipe.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        watch_->pipe = {-1, -1};
        return;  // the signals keep their default: the process ends
    }
    const int readEnd = watch_->pipe[0];
    watch_->notifier = std::make_unique<QSocketNotifier>(readEnd, QSocketNotifier::Read);
    QObject::connect(watch_->notifier.get(), &QSocketNotifier::activated, &window, [readEnd, &window] {
        std::array<char, 16> bytes{};
        while (::read(readEnd, bytes.data(), bytes.size()) > 0) { }
        window.close();
    });
    signalWriteEnd = watch_->pipe[1];
    struct sigaction action { };
    action.sa_handler = onEndingSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < endingSignals.size(); ++i)
        ::sigaction(endingSignals[i], &action, &watch_->before[i]);
}

CloseAtSessionEnd::~CloseAtSessionEnd() = default;

}  // namespace Kelvaron
