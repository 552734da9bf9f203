// SPDX-License-Identifier: MIT
// Handing a line to a real pseudo-terminal without stopping the event loop.
#include "link/async_line_writer.h"
#include "link/pty_pair.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <string>

using namespace Kelvaron;
using namespace Kelvaron::LinkTest;
using namespace std::chrono_literals;

class AsyncLineWriterTest : public QObject {
    Q_OBJECT
private slots:
    void movesWithItsNotifier();
};

// A writer moved to another thread while its line waits for room (the device
// is not reading) takes its notifier along: the rest of the line goes out
// from there, and nothing touches a notifier from another thread (Qt warns
// when that is tried).
void AsyncLineWriterTest::movesWithItsNotifier()
{
    QTest::failOnWarning(QRegularExpression(".*"));
    PtyPair device;
    const int fd = ::open(device.path().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    QVERIFY(fd >= 0);
    const std::string line(std::size_t{1} << 20U, 'x');
    auto* writer = new AsyncLineWriter;
    QSignalSpy done(writer, &AsyncLineWriter::done);
    writer->start(fd, line, std::chrono::steady_clock::now() + 30s);
    QTest::qWait(50);  // the first bytes fill the terminal's queue
    QVERIFY(done.isEmpty());
    QThread thread;
    connect(&thread, &QThread::finished, writer, &QObject::deleteLater);
    writer->moveToThread(&thread);
    thread.start();
    // Also when a check below fails and returns.
    const auto stop = qScopeGuard([&] {
        thread.quit();
        thread.wait();
        ::close(fd);
    });
    QCOMPARE(device.received(static_cast<qsizetype>(line.size()), 30000).size(), static_cast<qsizetype>(line.size()));
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 10000);
    QVERIFY(done.at(0).at(0).value<LineWrite>().whole);
}

QTEST_GUILESS_MAIN(AsyncLineWriterTest)
#include "async_line_writer_test.moc"
