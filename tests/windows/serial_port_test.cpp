// SPDX-License-Identifier: MIT
// The Win32 port against the device simulator on a real COM port: under Wine,
// a COM port mapped to the simulator's pseudo-terminal (run-with-com-port.sh
// sets it up and names it in KELVARON_TEST_COM_PORT). The link's whole road:
// open at the fixed settings, a line out, the device's answer back through
// the reader thread, a second opener refused, a missing port named, closing
// while the reader waits, and the device vanishing (the last test: the
// simulator is gone after it).
#include "core/configure_command.h"
#include "link/device_link.h"
#include "link/device_reply.h"
#include "link/serial_port.h"
#include "windows/received_lines.h"

#include <QFile>
#include <QSignalSpy>
#include <QtTest>

#include <windows.h>

using namespace Kelvaron;

namespace {

QString comPort() { return qEnvironmentVariable("KELVARON_TEST_COM_PORT"); }

// Wine lets a second program open a COM port that Windows keeps to one.
bool underWine() { return ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

}  // namespace

class Win32SerialPortTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void lineOutAnswerBack();
    void configurationSaved_data();
    void configurationSaved();
    void secondOpenerRefused();
    void missingPort();
    void closeWhileReading();
    void deviceVanishes();
};

void Win32SerialPortTest::init()
{
    if (comPort().isEmpty())
        QSKIP("no COM port with the device simulator (KELVARON_TEST_COM_PORT)");
}

// The simulator checks the line and answers it; two lines, two answers, in order.
void Win32SerialPortTest::lineOutAnswerBack()
{
    const auto port = makeSerialPort();
    DeviceLink link(*port);
    Test::ReceivedLines received(link);
    QVERIFY2(link.open(comPort()), qPrintable(link.failureText()));
    QVERIFY(link.isOpen());
    QVERIFY2(link.send("{}\n"), qPrintable(link.failureText()));
    QVERIFY2(link.send("not json\n"), qPrintable(link.failureText()));
    QVERIFY2(received.waitFor(2), received.shortOf(2));
    const std::vector<std::string>& lines = received.lines();
    QCOMPARE(lines.size(), std::size_t{2});
    QVERIFY2(lines[0].starts_with("ERROR"), lines[0].c_str());
    QVERIFY2(lines[1].starts_with("ERROR"), lines[1].c_str());
    link.close();
    QVERIFY(!link.isOpen());
}

// The whole configuration line the window sends for the start route goes out
// through the Win32 port; the simulator, which checks every member and value
// type, takes it as one good document and answers SAVED, a success. It goes
// out waited for, or as the window sends it: on the port's writer thread,
// reported on this one while the event loop runs.
void Win32SerialPortTest::configurationSaved_data()
{
    QTest::addColumn<bool>("onTheLoop");
    QTest::newRow("waited for") << false;
    QTest::newRow("on the event loop") << true;
}

void Win32SerialPortTest::configurationSaved()
{
    QFETCH(bool, onTheLoop);
    const auto port = makeSerialPort();
    DeviceLink link(*port);
    Test::ReceivedLines received(link);
    QVERIFY2(link.open(comPort()), qPrintable(link.failureText()));
    const ConfigureLine line = configureLine(DeviceRecords{}, "RS232", "WIFI");
    QVERIFY(line.wire.ends_with("}\n"));
    if (onTheLoop) {
        QSignalSpy sent(&link, &DeviceLink::sent);
        link.startSend(line.wire);
        QVERIFY(sent.isEmpty());
        QVERIFY(sent.wait(10000));
        QVERIFY2(sent.at(0).at(0).toBool(), qPrintable(sent.at(0).at(1).toString()));
    } else {
        QVERIFY2(link.send(line.wire), qPrintable(link.failureText()));
    }
    QVERIFY2(received.waitFor(1), received.shortOf(1));
    const std::vector<std::string>& lines = received.lines();
    QCOMPARE(lines.size(), std::size_t{1});
    QCOMPARE(lines[0], std::string("SAVED"));
    QCOMPARE(replyVerdict(lines[0]), ReplyVerdict::Success);
}

void Win32SerialPortTest::secondOpenerRefused()
{
    if (underWine())
        QSKIP("Wine does not keep a COM port to one opener");
    const auto holder = makeSerialPort();
    QVERIFY(holder->open(comPort()));
    const auto second = makeSerialPort();
    QVERIFY(!second->open(comPort()));
    QCOMPARE(second->openFailure().error, OpenError::PermissionDenied);
    const QString text = openFailureText(second->openFailure());
    QVERIFY2(text.startsWith("Cannot open " + comPort() + ": "), qPrintable(text));
    QVERIFY2(text.endsWith("Another program is using the port; close it there and select the port again."),
             qPrintable(text));
    holder->close();
    QVERIFY2(second->open(comPort()), qPrintable(openFailureText(second->openFailure())));
}

void Win32SerialPortTest::missingPort()
{
    const auto port = makeSerialPort();
    QVERIFY(!port->open("COM250"));
    QCOMPARE(port->openFailure().error, OpenError::NotFound);
    QVERIFY(!port->isOpen());
    const QString text = openFailureText(port->openFailure());
    QVERIFY2(text.startsWith("Cannot open COM250: "), qPrintable(text));
    QVERIFY2(text.contains("check that the adapter is plugged in"), qPrintable(text));
}

// The reader waits in its read when the port closes: the close ends it, says
// nothing of a lost connection, and the port opens again at once.
void Win32SerialPortTest::closeWhileReading()
{
    const auto port = makeSerialPort();
    QSignalSpy lost(port.get(), &SerialPort::connectionLost);
    for (int round = 0; round < 3; ++round) {
        QVERIFY(port->open(comPort()));
        QTest::qWait(50);
        port->close();
        QVERIFY(!port->isOpen());
    }
    QTest::qWait(100);
    QCOMPARE(lost.count(), 0);
    QCOMPARE(port->readAll(), QByteArray());
}

// The simulator ends while the port is open: the link reports the connection
// lost once, with the port closed, and nothing more after.
void Win32SerialPortTest::deviceVanishes()
{
    const QString hangUp = qEnvironmentVariable("KELVARON_TEST_HANGUP_FILE");
    if (hangUp.isEmpty())
        QSKIP("no way to end the simulator (KELVARON_TEST_HANGUP_FILE)");
    const auto port = makeSerialPort();
    DeviceLink link(*port);
    Test::ReceivedLines received(link);
    QSignalSpy lost(&link, &DeviceLink::connectionLost);
    QVERIFY(link.open(comPort()));
    QVERIFY(link.send("{}\n"));
    QVERIFY2(received.waitFor(1), received.shortOf(1));
    QCOMPARE(received.lines().size(), std::size_t{1});
    QFile flag(hangUp);
    QVERIFY(flag.open(QIODevice::WriteOnly));
    flag.close();
    QVERIFY(QTest::qWaitFor([&] { return !lost.isEmpty(); }, 10000));
    QVERIFY(!link.isOpen());
    const QString why = lost.first().first().toString();
    QCOMPARE(why, "Connection lost: the port is no longer available. Check that the adapter is plugged in, then "
                  "refresh the list and select the port again.");
    QTest::qWait(300);
    QCOMPARE(lost.count(), 1);
}

QTEST_GUILESS_MAIN(Win32SerialPortTest)
#include "serial_port_test.moc"
