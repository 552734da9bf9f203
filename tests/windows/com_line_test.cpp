// SPDX-License-Identifier: MIT
// The line on the wire through the Win32 port, byte for byte: under Wine, a
// COM port mapped to a pseudo-terminal whose far end, on the Linux side,
// records every byte it reads (recording_com_port.py plays it and is driven
// through files). The configuration line of the worked example and of a
// large document, the device's replies in every shape, replies written
// before the port was opened, and a device that stops reading part-way
// through a line.
#include "core/configure_command.h"
#include "link/device_link.h"
#include "link/device_reply.h"
#include "link/open_failure.h"
#include "link/serial_port.h"
#include "link/worked_example.h"
#include "support/worked_example.h"
#include "windows/received_lines.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include <string>
#include <vector>

using namespace Kelvaron;
using namespace std::chrono_literals;

namespace {

QString comPort() { return qEnvironmentVariable("KELVARON_TEST_COM_PORT"); }

// The device at the far end of the COM port, through its folder.
class RecordingDevice {
public:
    RecordingDevice() : folder_(qEnvironmentVariable("KELVARON_TEST_DEVICE_DIR")) { }

    // Every byte read since the last call, waiting up to timeoutMs for at
    // least `atLeast` of them (the port's events are delivered meanwhile).
    QByteArray received(qsizetype atLeast = 1, int timeoutMs = 5000)
    {
        QByteArray got;
        // The caller compares what came; a short wait is no failure here.
        static_cast<void>(QTest::qWaitFor(
            [&] {
                got = all().mid(taken_);
                return got.size() >= atLeast;
            },
            timeoutMs));
        taken_ += got.size();
        return got;
    }

    // The device stops reading the port; returns once it has.
    bool stopReading()
    {
        touch("stop-reading");
        return QTest::qWaitFor([&] { return QFile::exists(file("not-reading")); }, 5000);
    }
    bool resumeReading()
    {
        QFile::remove(file("stop-reading"));
        return QTest::qWaitFor([&] { return !QFile::exists(file("not-reading")); }, 5000);
    }

    // The device writes `bytes` to the port, in one write, after those before.
    void send(const QByteArray& bytes)
    {
        const QString name = file(QString("send-%1").arg(++sent_));
        QFile part(name + ".part");
        QVERIFY(part.open(QIODevice::WriteOnly));
        QCOMPARE(part.write(bytes), bytes.size());
        part.close();
        QVERIFY(part.rename(name));
    }

    // Returns once the device has written everything sent so far.
    bool wrote()
    {
        return QTest::qWaitFor([&] { return !QFile::exists(file(QString("send-%1").arg(sent_))); }, 5000);
    }

private:
    QString file(const QString& name) const { return QDir(folder_).filePath(name); }
    void touch(const QString& name) const
    {
        QFile made(file(name));
        QVERIFY(made.open(QIODevice::WriteOnly));
    }
    QByteArray all() const
    {
        QFile file(this->file("received"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString folder_;
    qsizetype taken_ = 0;
    int sent_ = 0;
};

// The worked example's records with this Wi-Fi passphrase.
DeviceRecords workedExample(const std::string& password)
{
    DeviceRecords records = Test::workedExampleRecords();
    records.wifi.password = password;
    return records;
}

QByteArray workedExampleWith(const QByteArray& password)
{
    return LinkTest::workedExampleDocument().replace("\"password\": \"\"", "\"password\": \"" + password + "\"");
}

}  // namespace

class ComLineTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void configurationLine_data();
    void configurationLine();
    void replies_data();
    void replies();
    void earlierRepliesDiscarded_data();
    void earlierRepliesDiscarded();
    void deviceStopsReading_data();
    void deviceStopsReading();
    void nextLineEndsTheLineUnderWay();

private:
    RecordingDevice device_;  // one for the run: the folder's files go on
};

void ComLineTest::init()
{
    if (comPort().isEmpty() || qEnvironmentVariableIsEmpty("KELVARON_TEST_DEVICE_DIR"))
        QSKIP("no COM port with a recording device (KELVARON_TEST_COM_PORT, KELVARON_TEST_DEVICE_DIR)");
}

void ComLineTest::configurationLine_data()
{
    QTest::addColumn<DeviceRecords>("records");
    QTest::addColumn<QByteArray>("wire");
    QTest::newRow("worked example") << workedExample("") << workedExampleWith("") + "\n";
    QTest::newRow("quote and backslash in the passphrase")
        << workedExample(R"(pass "word" \ 1)") << workedExampleWith(R"(pass \"word\" \\ 1)") + "\n";
    QTest::newRow("passphrase beyond ASCII, escaped")
        << workedExample("m\xc3\xbcller") << workedExampleWith(R"(m\u00fcller)") + "\n";
    // About 100 KB of text in one field: far more than one write of the
    // driver, still one line. The expected bytes are the builder's own; the
    // first rows pin the builder to the golden file.
    DeviceRecords large = workedExample("");
    large.wifi.end_point = "/" + std::string(std::size_t{100} * 1024, 'e') + "\xc3\xa9";
    const QByteArray largeWire = QByteArray::fromStdString(configureLine(large, "RS232", "WIFI").wire);
    QTest::newRow("100 KB in the Wi-Fi end point") << large << largeWire;
}

// The line the window sends goes out through the Win32 port exactly: the
// document and one line feed, nothing before it, nothing after it.
void ComLineTest::configurationLine()
{
    QFETCH(DeviceRecords, records);
    QFETCH(QByteArray, wire);
    const auto port = makeSerialPort();
    DeviceLink link(*port);
    QVERIFY2(link.open(comPort()), qPrintable(link.failureText()));
    const ConfigureLine line = configureLine(records, "RS232", "WIFI");
    QCOMPARE(QByteArray::fromStdString(line.wire), wire);
    QVERIFY2(link.send(line.wire), qPrintable(link.failureText()));
    QCOMPARE(device_.received(wire.size()), wire);
    QCOMPARE(device_.received(1, 200), QByteArray());
}

void ComLineTest::replies_data()
{
    QTest::addColumn<QByteArrayList>("writes");  // the device's writes, 30 ms apart
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("line feed") << QByteArrayList{"SAVED\n"} << QStringList{"SAVED"};
    QTest::newRow("carriage return and line feed") << QByteArrayList{"SAVED\r\n"} << QStringList{"SAVED"};
    QTest::newRow("in pieces") << QByteArrayList{"SA", "VED\r", "\nERROR bad ", "json\n"}
                               << QStringList{"SAVED", "ERROR bad json"};
    QTest::newRow("two lines in one write, a third unfinished")
        << QByteArrayList{"NOT SAVED\r\nSAVED\nSAV"} << QStringList{"NOT SAVED", "SAVED"};
    QTest::newRow("bytes beyond ASCII") << QByteArrayList{"ERROR \xc3\xa9t\xc3\xa9\n"} << QStringList{"ERROR ??t??"};
    QTest::newRow("carriage return alone") << QByteArrayList{"OK\r", "NOT SAVED\r"} << QStringList{"OK", "NOT SAVED"};
}

// The device's replies reach the program through the reader thread as the
// lines they are, whatever pieces the port delivers them in.
void ComLineTest::replies()
{
    QFETCH(QByteArrayList, writes);
    QFETCH(QStringList, lines);
    const auto port = makeSerialPort();
    DeviceLink link(*port);
    Test::ReceivedLines received(link);
    QVERIFY2(link.open(comPort()), qPrintable(link.failureText()));
    for (const QByteArray& bytes : writes)
        device_.send(bytes);
    const auto count = static_cast<std::size_t>(lines.size());
    QVERIFY2(received.waitFor(count), received.shortOf(count));
    const std::vector<std::string> got = received.lines();
    QStringList gotLines;
    for (const std::string& line : got)
        gotLines << QString::fromStdString(line);
    QCOMPARE(gotLines, lines);
    QTest::qWait(200);  // an unfinished line stays unfinished
    QCOMPARE(received.lines().size(), count);
    QCOMPARE(replyVerdict(got.back()),
             lines.back().startsWith("SAVED") ? ReplyVerdict::Success : ReplyVerdict::Refusal);
}

void ComLineTest::earlierRepliesDiscarded_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("a late success") << QByteArray("SAVED\nConfigured\n") << QByteArray("NOT SAVED\n");
    QTest::newRow("a piece of a line") << QByteArray("UNIT 7 SAV") << QByteArray("ERROR bad json\n");
}

// What the device wrote while the port was closed waits in the port's input
// queue (the pseudo-terminal keeps it, as an adapter does): thrown away right
// after the opening, it is no part of the next line read, which is the
// device's answer from then on.
void ComLineTest::earlierRepliesDiscarded()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, answer);
    const auto port = makeSerialPort();
    DeviceLink link(*port);
    Test::ReceivedLines received(link);
    device_.send(before);
    QVERIFY(device_.wrote());
    QVERIFY2(link.open(comPort()), qPrintable(link.failureText()));
    port->discardInput();
    device_.send(answer);
    QVERIFY2(received.waitFor(1), received.shortOf(1));
    QCOMPARE(received.lines(), std::vector<std::string>{answer.chopped(1).toStdString()});
}

void ComLineTest::deviceStopsReading_data()
{
    QTest::addColumn<bool>("reopen");
    QTest::newRow("next line on the open port") << false;
    QTest::newRow("next line after opening the port again") << true;
}

// The device stops reading part-way through a line far larger than the
// pseudo-terminal and Wine hold: the send ends at its deadline, not whole, and
// the port stays open. Once the device reads again only a beginning of the
// line arrives, and less than the port took: what the pseudo-terminal still
// queued past its reader's own buffer was purged (without the purge every
// byte taken arrives). Nothing more comes later; the next line goes out after
// a line feed that ends the piece.
void ComLineTest::deviceStopsReading()
{
    QFETCH(bool, reopen);
    const auto port = makeSerialPort();
    DeviceLink link(*port);
    link.setWriteDeadline([](std::size_t) { return 300ms; });
    QVERIFY2(link.open(comPort()), qPrintable(link.failureText()));
    QVERIFY(device_.stopReading());
    const std::string line = std::string(std::size_t{1} << 20U, 'x') + "\n";
    QVERIFY(!link.send(line));
    const QRegularExpressionMatch took =
        QRegularExpression(R"(^The device stopped taking the configuration: the port took (\d+) of its (\d+) bytes)")
            .match(link.failureText());
    QVERIFY2(took.hasMatch(), qPrintable(link.failureText()));
    QCOMPARE(took.captured(2).toULongLong(), line.size());
    QVERIFY(link.isOpen());

    QVERIFY(device_.resumeReading());
    QTest::qWait(500);
    const QByteArray piece = device_.received(1, 0);
    QVERIFY(!piece.isEmpty());
    QVERIFY2(piece.size() < took.captured(1).toLongLong(),
             qPrintable(QString("%1 bytes arrived, the port took %2").arg(piece.size()).arg(took.captured(1))));
    QVERIFY(QByteArray::fromStdString(line).startsWith(piece));
    QTest::qWait(300);
    QCOMPARE(device_.received(1, 0).size(), 0);  // the rest was thrown away

    if (reopen) {
        link.close();
        QVERIFY2(link.open(comPort()), qPrintable(link.failureText()));
    }
    link.setWriteDeadline(defaultWriteDeadline);
    QVERIFY2(link.send("{\"b\": 2}\n"), qPrintable(link.failureText()));
    QCOMPARE(device_.received(10), QByteArray("\n{\"b\": 2}\n"));
    QVERIFY2(link.send("{\"c\": 3}\n"), qPrintable(link.failureText()));
    QCOMPARE(device_.received(9), QByteArray("{\"c\": 3}\n"));
}

// One line at a time, as on Linux: a line started while another still goes
// out (the device stopped reading) ends that one, unreported and without
// waiting for its deadline on the caller's thread; only the next is reported.
void ComLineTest::nextLineEndsTheLineUnderWay()
{
    const auto port = makeSerialPort();
    QVERIFY2(port->open(comPort()), qPrintable(openFailureText(port->openFailure())));
    QVERIFY(device_.stopReading());
    QSignalSpy written(port.get(), &SerialPort::lineWritten);
    port->startLine(std::string(std::size_t{1} << 20U, 'x') + "\n", std::chrono::steady_clock::now() + 60s);
    QTest::qWait(300);  // the first line is going out, held up by the device
    port->startLine("{\"b\": 2}\n", std::chrono::steady_clock::now() + 300ms);
    QVERIFY(written.wait(10000));
    QTest::qWait(300);
    QCOMPARE(written.count(), 1);
    // The next line's report: the first line's handed the port far more.
    QVERIFY(written.at(0).at(0).value<LineWrite>().handed <= std::size_t{9});
    QVERIFY(device_.resumeReading());
    port->close();
}

QTEST_GUILESS_MAIN(ComLineTest)
#include "com_line_test.moc"
