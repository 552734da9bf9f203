// SPDX-License-Identifier: MIT
// A real pseudo-terminal for the link tests: the program under test opens the
// port path(), the test plays the device on the master side.
#pragma once

#include "support/pseudo_terminal.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QTest>

#include <unistd.h>

#include <utility>

namespace Kelvaron::LinkTest {

class PtyPair {
public:
    const QString& path() const { return terminal_.path(); }

    // The device answers.
    void send(const QByteArray& bytes) const
    {
        QCOMPARE(::write(terminal_.master(), bytes.constData(), static_cast<size_t>(bytes.size())),
                 static_cast<ssize_t>(bytes.size()));
    }

    // Everything the program wrote, waiting up to timeoutMs for at least
    // `atLeast` bytes (events keep being processed meanwhile).
    QByteArray received(qsizetype atLeast = 1, int timeoutMs = 5000)
    {
        QElapsedTimer timer;
        timer.start();
        for (;;) {
            readAvailable();
            if (buffer_.size() >= atLeast || timer.elapsed() > timeoutMs)
                break;
            QTest::qWait(10);
        }
        return std::exchange(buffer_, {});
    }

    // The device vanishes: the far end of the port hangs up.
    void hangUp() { terminal_.hangUp(); }

private:
    void readAvailable()
    {
        char chunk[4096];
        ssize_t n;
        while (terminal_.master() >= 0 && (n = ::read(terminal_.master(), chunk, sizeof chunk)) > 0)
            buffer_.append(chunk, n);
    }

    Test::PseudoTerminal terminal_;
    QByteArray buffer_;
};

}  // namespace Kelvaron::LinkTest
