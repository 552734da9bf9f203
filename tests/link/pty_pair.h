// A real pseudo-terminal for the link tests: the program under test opens the
// port path(), the test plays the device on the master side.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace Kelvaron::LinkTest {

class PtyPair {
public:
    PtyPair()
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
    ~PtyPair() { hangUp(); }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    const QString& path() const { return path_; }

    // The device answers.
    void send(const QByteArray& bytes) const
    {
        QCOMPARE(::write(master_, bytes.constData(), static_cast<size_t>(bytes.size())),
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
    void hangUp()
    {
        if (master_ >= 0)
            ::close(master_);
        master_ = -1;
    }

private:
    void readAvailable()
    {
        char chunk[4096];
        ssize_t n;
        while (master_ >= 0 && (n = ::read(master_, chunk, sizeof chunk)) > 0)
            buffer_.append(chunk, n);
    }

    int master_ = -1;
    QString path_;
    QByteArray buffer_;
};

}  // namespace Kelvaron::LinkTest
