// SPDX-License-Identifier: MIT
// The link's send on real pseudo-terminals whose far end stops reading: a line
// goes out whole or is cut off at its one deadline, and the line after a cut
// one starts with a line feed on the port that carried the cut piece.
#include "link/device_link.h"

#include "link/pty_pair.h"
#include "link/serial_port.h"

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
};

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

QTEST_MAIN(DeviceLinkTest)
#include "device_link_test.moc"
