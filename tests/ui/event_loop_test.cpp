// SPDX-License-Identifier: MIT
// The program's event loop: the status it ends with when the window closes,
// and when an error escapes it (one line on stderr, EXIT_FAILURE), so that a
// script or the desktop never takes a crash for success.
#include "support/std_capture.h"
#include "ui/app/event_loop.h"

#include <QApplication>
#include <QTimer>
#include <QtTest>

#include <cstdlib>
#include <functional>
#include <stdexcept>

using namespace Kelvaron;

class EventLoopTest : public QObject {
    Q_OBJECT

private slots:
    void endsWith_data()
    {
        QTest::addColumn<std::function<void()>>("inTheLoop");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("err");
        QTest::newRow("window closed") << std::function<void()>([] { QCoreApplication::exit(0); }) << 0 << QByteArray();
        QTest::newRow("error escapes") << std::function<void()>([] {
            throw std::runtime_error("settings.db vanished");
        }) << EXIT_FAILURE << QByteArray("kelvaron: stopped by an unexpected error: settings.db vanished\n");
        QTest::newRow("not an exception") << std::function<void()>([] { throw 42; }) << EXIT_FAILURE
                                          << QByteArray("kelvaron: stopped by an unexpected error\n");
    }
    void endsWith()
    {
        QFETCH(std::function<void()>, inTheLoop);
        QFETCH(int, status);
        QFETCH(QByteArray, err);
        QTimer::singleShot(0, qApp, inTheLoop);
        int ended = -1;
        const Test::Output output = Test::outputOf([&] { ended = runEventLoop(*qApp); });
        QCOMPARE(ended, status);
        QCOMPARE(output.err, err);
    }
};

QTEST_MAIN(EventLoopTest)
#include "event_loop_test.moc"
