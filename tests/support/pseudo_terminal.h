// SPDX-License-Identifier: MIT
// A real pseudo-terminal for the tests that play the device: the program under
// test opens path() as its serial port, the test reads and writes master().
#pragma once

#include <QString>
#include <QtGlobal>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace Kelvaron::Test {

class PseudoTerminal {
public:
    PseudoTerminal()
    {
        char name[256] = {};
        int slave = -1;
        if (::openpty(&master_, &slave, name, nullptr, nullptr) != 0)
            qFatal("openpty failed");
        termios tio{};
        ::tcgetattr(slave, &tio);
        ::cfmakeraw(&tio);  // no echo, no line discipline: bytes pass as they are
        ::tcsetattr(slave, TCSANOW, &tio);
        ::close(slave);
        ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
        path_ = QString::fromLocal8Bit(name);
    }
    ~PseudoTerminal() { hangUp(); }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    const QString& path() const { return path_; }

    // The device's end, non-blocking; -1 once hung up.
    int master() const { return master_; }

    // The device vanishes: the far end of the port hangs up.
    void hangUp()
    {
        if (master_ >= 0)
            ::close(master_);
        master_ = -1;
    }

private:
    int master_ = -1;
    QString path_;
};

}  // namespace Kelvaron::Test
