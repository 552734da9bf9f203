// SPDX-License-Identifier: MIT
// The floor of the receive path's wake-ups: a Qt event loop woken by each read
// of a pseudo-terminal's slave (a QSocketNotifier), reading what came and doing
// nothing with it. What any Qt program pays to take a line as it arrives.
#pragma once

#include "bench/pty_peer.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

namespace Kelvaron::Bench {

class BareReader {
public:
    explicit BareReader(PtyPeer& peer) : notifier_(peer.slaveFd(), QSocketNotifier::Read)
    {
        fcntl(peer.slaveFd(), F_SETFL, fcntl(peer.slaveFd(), F_GETFL) | O_NONBLOCK);
        QObject::connect(&notifier_, &QSocketNotifier::activated, &notifier_, [this, fd = peer.slaveFd()] {
            char buffer[4096];
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n > 0)
                bytes += n;
        });
    }

    long long bytes = 0;

private:
    QSocketNotifier notifier_;
};

}  // namespace Kelvaron::Bench
