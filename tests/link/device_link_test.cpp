// SPDX-License-Identifier: MIT
// The link's send on real pseudo-terminals whose far end stops reading: a line
// goes out whole or is cut off at its one deadline, and the line after a cut
// one starts with a line feed on the port that carried the cut piece. The
// send of the window (startSend) gives the same outcomes while the event loop
// runs, and a port closed under it ends the line as not sent.
#include "link/device_link.h"

#include "link/pty_pair.h"
#include "link/serial_port.h"

#include <QSignalSpy>
#include <QtTest>

#include <string>

using namespace std::chrono_literals;
using Kelvaron::DeviceLink;
using Kelvaron::LinkTest::PtyPair;

namespace {

// Far more than a pseudo-terminal holds, so a far end that does not read cuts it.
const std::string longLine = std::string(std::size_t{256} * 1024, 'x') + "\n";

}  // namespace

class DeviceLinkTest : public QObject {
    Q_OBJECT
private slots:
    void wholeLine();
    void cutLine_data();
    void cutLine();
    void sendOnTheLoop_data();
    void sendOnTheLoop();
    void closedWhileSending();
};

namespace {

struct Sent {
    bool whole = false;
    QString why;
};

// startSend, then the event loop until sent() reports; never inside the call.
Sent sentOnTheLoop(DeviceLink& link, const std::string& line)
{
    QSignalSpy sent(&link, &DeviceLink::sent);
    link.startSend(line);
    // Fails the test here, under its own message, not at a later check.
    if (!sent.isEmpty() || !link.sending())
        QTest::qFail("reported inside the call", __FILE__, __LINE__);
    if (!sent.wait(10000))
        return {false, "no report"};
    return {sent.at(0).at(0).toBool(), sent.at(0).at(1).toString()};
}

}  // namespace

void DeviceLinkTest::wholeLine()
{
    PtyPair device;
    const auto port = Kelvaron::makeSerialPort();
    DeviceLink link(*port);
    QVERIFY(link.open(device.path()));
    QVERIFY(link.send("{\"a\": 1}\n"));
    QVERIFY(link.send("{\"b\": 2}\n"));
    QCOMPARE(device.received(18), QByteArray("{\"a\": 1}\n{\"b\": 2}\n"));
}

void DeviceLinkTest::cutLine_data()
{
    QTest::addColumn<bool>("reopenSamePort");
    QTest::addColumn<QByteArray>("next");
    QTest::newRow("same port: the cut piece ends first") << true << QByteArray("\n{\"b\": 2}\n");
    QTest::newRow("another port never saw the piece") << false << QByteArray("{\"b\": 2}\n");
}

// The device stops reading part-way through a long line: the send fails in
// time, nothing more of the line goes out once the device reads again, and
// only the next line after the cut starts with a line feed.
void DeviceLinkTest::cutLine()
{
    QFETCH(bool, reopenSamePort);
    QFETCH(QByteArray, next);
    PtyPair device, other;
    const auto port = Kelvaron::makeSerialPort();
    DeviceLink link(*port);
    link.setWriteDeadline([](std::size_t) { return 50ms; });
    QVERIFY(link.open(device.path()));
    QVERIFY(!link.send(longLine));
    QVERIFY2(link.failureText().startsWith("The device stopped taking the configuration: the port took "),
             qPrintable(link.failureText()));
    QVERIFY(link.isOpen());
    const QByteArray piece = device.received(1, 100);
    QVERIFY(!piece.isEmpty());
    QVERIFY(piece.size() < qsizetype(longLine.size()));
    QVERIFY(QByteArray::fromStdString(longLine).startsWith(piece));
    QTest::qWait(100);
    QCOMPARE(device.received(1, 0), QByteArray());  // the rest was discarded

    PtyPair& to = reopenSamePort ? device : other;
    link.close();
    QVERIFY(link.open(to.path()));
    QVERIFY(link.send("{\"b\": 2}\n"));
    QCOMPARE(to.received(next.size()), next);
    QVERIFY(link.send("{\"c\": 3}\n"));
    QCOMPARE(to.received(9), QByteArray("{\"c\": 3}\n"));
}

void DeviceLinkTest::sendOnTheLoop_data()
{
    QTest::addColumn<bool>("deviceReads");
    QTest::newRow("whole: the device reads") << true;
    QTest::newRow("cut: the device stops reading") << false;
}

// The same outcomes as send(): whole, or cut at the deadline with the rest
// discarded and the next line after a line feed; the link stays open.
void DeviceLinkTest::sendOnTheLoop()
{
    QFETCH(bool, deviceReads);
    PtyPair device;
    const auto port = Kelvaron::makeSerialPort();
    DeviceLink link(*port);
    link.setWriteDeadline([](std::size_t) { return 300ms; });
    QVERIFY(link.open(device.path()));
    const std::string line = deviceReads ? "{\"a\": 1}\n" : longLine;
    const Sent sent = sentOnTheLoop(link, line);
    QCOMPARE(sent.whole, deviceReads);
    QVERIFY(!link.sending());
    QVERIFY(link.isOpen());
    if (deviceReads) {
        QCOMPARE(sent.why, QString());
        QCOMPARE(device.received(9), QByteArray("{\"a\": 1}\n"));
        QVERIFY(sentOnTheLoop(link, "{\"b\": 2}\n").whole);
        QCOMPARE(device.received(9), QByteArray("{\"b\": 2}\n"));
        return;
    }
    QVERIFY2(sent.why.startsWith("The device stopped taking the configuration: the port took "), qPrintable(sent.why));
    QCOMPARE(sent.why, link.failureText());
    const QByteArray piece = device.received(1, 100);
    QVERIFY(!piece.isEmpty());
    QVERIFY(piece.size() < qsizetype(longLine.size()));
    QVERIFY(QByteArray::fromStdString(longLine).startsWith(piece));
    QTest::qWait(100);
    QCOMPARE(device.received(1, 0), QByteArray());  // the rest was discarded
    QVERIFY(sentOnTheLoop(link, "{\"b\": 2}\n").whole);
    QCOMPARE(device.received(10), QByteArray("\n{\"b\": 2}\n"));
}

// The technician picks the port again while a line waits for a device that
// stopped reading: the line ends as not sent, reported after the close, and
// the next line on that port starts with a line feed.
void DeviceLinkTest::closedWhileSending()
{
    PtyPair device;
    const auto port = Kelvaron::makeSerialPort();
    DeviceLink link(*port);
    QVERIFY(link.open(device.path()));
    QSignalSpy sent(&link, &DeviceLink::sent);
    link.startSend(longLine);
    QTRY_VERIFY(!device.received(1, 0).isEmpty());  // the piece that fits went out
    QVERIFY(link.sending());
    QVERIFY(link.open(device.path()));
    QVERIFY(sent.isEmpty());
    QVERIFY(sent.wait(10000));
    QCOMPARE(sent.count(), 1);
    QCOMPARE(sent.at(0).at(0).toBool(), false);
    QVERIFY2(sent.at(0).at(1).toString().startsWith("The port was closed before the configuration had gone out whole"),
             qPrintable(sent.at(0).at(1).toString()));
    QVERIFY(!link.sending());
    QTest::qWait(100);
    device.received(1, 0);
    QVERIFY(sentOnTheLoop(link, "{\"b\": 2}\n").whole);
    QCOMPARE(device.received(10), QByteArray("\n{\"b\": 2}\n"));
    QCOMPARE(sent.count(), 2);  // the line closed under once, then the next one
}

QTEST_MAIN(DeviceLinkTest)
#include "device_link_test.moc"
