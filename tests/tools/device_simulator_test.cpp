// SPDX-License-Identifier: MIT
// The device simulator: the test opens its port as the tool would and sends
// lines; the simulator checks each and answers.
#include "link/pty_pair.h"
#include "link/worked_example.h"
#include "tools/simulator_process.h"

#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

using Kelvaron::LinkTest::SimulatorProcess;

namespace {

// Runs the simulator program as a separate process and checks it from outside, through its port,
// its log, its announcement link and its exit status. Most tests start a SimulatorProcess, open
// its path with ToolEnd, write one line ended by a newline and compare the bytes that come back.
// Each test run starts a process of its own, so no simulator state passes from one case to the
// next. A slot whose name ends in _data fills the table of cases, and QTest runs the slot of the
// same name once for each row.
QByteArray workedExample() { return Kelvaron::LinkTest::workedExampleDocument(); }

// The tool's end of the simulator's port.
class ToolEnd {
public:
    // O_NOCTTY keeps the port from becoming the test's controlling terminal. A failed open leaves
    // fd_ at -1, which isOpen() reports.
    explicit ToolEnd(const QString& path) : fd_(::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY))
    {
        // In raw mode the replies arrive byte for byte. A terminal in its usual mode could echo
        // them back to the simulator, or turn the carriage return that --crlf adds into a newline.
        termios tio{};
        ::tcgetattr(fd_, &tio);
        ::cfmakeraw(&tio);
        ::tcsetattr(fd_, TCSANOW, &tio);
    }
    ~ToolEnd() { ::close(fd_); }
    bool isOpen() const { return fd_ >= 0; }

    // The whole line has to go out in one call; a short write fails the comparison. By default a
    // failed QCOMPARE leaves only this helper, so the calling test still goes on to its next
    // statement.
    void write(const QByteArray& bytes) { QCOMPARE(::write(fd_, bytes.constData(), bytes.size()), bytes.size()); }

    // Reads until `count` bytes came or `timeoutMs` passed; also counts the
    // reads it took.
    QByteArray read(qsizetype count, int timeoutMs = 3000, int* reads = nullptr)
    {
        QByteArray bytes;
        pollfd fd{fd_, POLLIN, 0};
        // The timeout starts anew with each wait, so it limits the gap between pieces, not the
        // whole read. The result can be longer than `count`, since a chunk takes up to 256 waiting
        // bytes; surplus output then shows up in the caller's comparison.
        while (bytes.size() < count && ::poll(&fd, 1, timeoutMs) > 0) {
            char chunk[256];
            const ssize_t n = ::read(fd_, chunk, sizeof chunk);
            // A hang-up also wakes poll, and read then gives 0 or an error; stopping here returns
            // what came so far instead of looping.
            if (n <= 0)
                break;
            bytes.append(chunk, n);
            if (reads)
                ++*reads;
        }
        return bytes;
    }

private:
    int fd_;
};

// Changes only the first occurrence, in a copy, so the caller's document stays as it was. A text
// that is not found ends the test program, since the row would otherwise send the unchanged
// document.
QByteArray replaced(QByteArray document, const QByteArray& from, const QByteArray& to)
{
    const qsizetype at = document.indexOf(from);
    if (at < 0)
        qFatal("test document has no %s", from.constData());
    return document.replace(at, from.size(), to);
}

}  // namespace

class DeviceSimulatorTest : public QObject {
    Q_OBJECT
private slots:
    void checksEachLine_data();
    void checksEachLine();
    void answerOptions_data();
    void answerOptions();
    void answersInPieces();
    void staysSilent();
    void keepsThePortAcrossReopening();
    void playsOnAGivenPort();
    void announcesItsPseudoTerminal();
    void withdrawsOnEveryWayOut_data();
    void withdrawsOnEveryWayOut();
    void givenPortNotAnnounced();
    void withoutRuntimeDirectory();
    void commandLine_data();
    void commandLine();
};

namespace {

// The process number is part of the name, so a simulator with pid 4242 is looked for at
// kelvaron/ports/simulator-4242 under its runtime directory.
std::filesystem::path announcementOf(const SimulatorProcess& simulator)
{
    return simulator.runtimeDir() / "kelvaron" / "ports" / ("simulator-" + std::to_string(simulator.pid()));
}

// Looks at the link itself, not at its target. Once a simulator has ended, its pseudo-terminal may
// be gone, and a check that follows the link would then call a leftover link absent.
bool announced(const std::filesystem::path& link)
{
    return std::filesystem::exists(std::filesystem::symlink_status(link));
}

}  // namespace

void DeviceSimulatorTest::checksEachLine_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("reply");
    const QByteArray good = workedExample();
    QTest::newRow("worked example") << good << QByteArray("SAVED\n");
    // The raw string keeps the backslashes, so the line itself is pure ASCII and the characters
    // exist only as JSON escapes, the second as a surrogate pair.
    QTest::newRow("escaped non-ASCII") << replaced(good, "\"Workshop\"", R"("Caf\u00e9 \ud83d\ude00")")
                                       << QByteArray("SAVED\n");
    // The reply names the first of the two UTF-8 bytes. This position and the 766 in later rows
    // follow from the bytes of the worked example, so they must be adjusted when that document
    // changes.
    QTest::newRow("raw non-ASCII byte") << replaced(good, "Workshop", "Caf\xC3\xA9")
                                        << QByteArray("ERROR byte 0xc3 at 731 is not 7-bit ASCII\n");
    // checksEachLine adds the newline, so this line ends in "\r\n": a carriage return is refused
    // even right before the line end.
    QTest::newRow("carriage return") << good + "\r" << QByteArray("ERROR carriage return at 766\n");
    QTest::newRow("not JSON") << QByteArray("hello") << QByteArray("ERROR not JSON: illegal value at 1\n");
    QTest::newRow("two documents") << good + good
                                   << QByteArray("ERROR not JSON: garbage at the end of the document at 766\n");
    QTest::newRow("not an object") << QByteArray("[1]") << QByteArray("ERROR not a JSON object\n");
    // The comma and space go with the member, so the rest is still valid JSON and the reply is
    // about the member, not the syntax.
    QTest::newRow("missing member") << replaced(good, R"("to": "WIFI", )", "")
                                    << QByteArray("ERROR missing member to\n");
    QTest::newRow("missing nested member")
        << replaced(good, R"("ssid": "Workshop", )", "") << QByteArray("ERROR missing member wifi.ssid\n");
    QTest::newRow("number as text") << replaced(good, R"("tx_power": 20)", R"("tx_power": "20")")
                                    << QByteArray("ERROR lora.tx_power is not a 32-bit integer\n");
    QTest::newRow("fraction") << replaced(good, R"("port": 502)", R"("port": 502.5)")
                              << QByteArray("ERROR ethernet.port is not a 32-bit integer\n");
    // 2147483648 is one more than 2147483647, the largest int32.
    QTest::newRow("beyond int32") << replaced(good, R"("port": 502)", R"("port": 2147483648)")
                                  << QByteArray("ERROR ethernet.port is not a 32-bit integer\n");
    QTest::newRow("text as boolean") << replaced(good, R"("dhcp": true)", R"("dhcp": "true")")
                                     << QByteArray("ERROR wifi.dhcp is not a boolean\n");
    QTest::newRow("route as number") << replaced(good, R"("from": "RS232")", R"("from": 1)")
                                     << QByteArray("ERROR from is not a string\n");
    // The search text must match the document exactly, with its spacing and member order.
    QTest::newRow("interface not an object") << replaced(
        good, R"("rs232": {"baud_rate": 9600, "data_bits": 8, "parity": "NONE", "stop_bits": 1})", R"("rs232": "9600")")
                                             << QByteArray("ERROR rs232 is not an object\n");
    // An additional member is an error, not something to ignore, even when all the required ones
    // are there.
    QTest::newRow("unknown member") << replaced(good, R"("stop_bits": 1)", R"("stop_bits": 1, "flow": 0)")
                                    << QByteArray("ERROR unknown member rs232.flow\n");
}

void DeviceSimulatorTest::checksEachLine()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, reply);
    SimulatorProcess simulator;
    ToolEnd tool(simulator.path());
    QVERIFY(tool.isOpen());
    tool.write(line + "\n");
    // Asking for exactly the expected length lets a correct answer return at once; a shorter one
    // is compared only after the 3000 ms wait has run out.
    QCOMPARE(tool.read(reply.size()), reply);
}

void DeviceSimulatorTest::answerOptions_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("reply");
    // The option changes only the end of the answer: the line sent to the simulator still ends in
    // a plain newline.
    QTest::newRow("crlf") << QStringList{"--crlf"} << workedExample() << QByteArray("SAVED\r\n");
    // An empty object is valid JSON with every member missing, and the reply names just one of
    // them, ethernet.
    QTest::newRow("crlf error") << QStringList{"--crlf"} << QByteArray("{}")
                                << QByteArray("ERROR missing member ethernet\r\n");
    QTest::newRow("not saved") << QStringList{"--not-saved"} << workedExample() << QByteArray("NOT SAVED\n");
}

void DeviceSimulatorTest::answerOptions()
{
    QFETCH(QStringList, options);
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, reply);
    SimulatorProcess simulator(options);
    ToolEnd tool(simulator.path());
    tool.write(line + "\n");
    QCOMPARE(tool.read(reply.size()), reply);
}

void DeviceSimulatorTest::answersInPieces()
{
    SimulatorProcess simulator({"--pieces"});
    ToolEnd tool(simulator.path());
    tool.write(workedExample() + "\n");
    int reads = 0;
    QCOMPARE(tool.read(6, 3000, &reads), QByteArray("SAVED\n"));
    // Bytes already waiting are taken together in one read, so the count goes above 1 only when
    // the six bytes arrive spread out in time.
    QVERIFY2(reads > 1, "the answer came in one piece");
}

void DeviceSimulatorTest::staysSilent()
{
    SimulatorProcess simulator({"--silent"});
    ToolEnd tool(simulator.path());
    tool.write(workedExample() + "\n");
    // The log shows that the line has arrived and been accepted. Without this wait, the silence
    // checked next could just mean that the simulator had not got to it yet.
    QTRY_VERIFY(simulator.log().contains("good document (from RS232 to WIFI, Wi-Fi \"Workshop\")"));
    // Here the timeout is the expected result: 300 ms without a byte gives an empty array, and a
    // single byte would fail.
    QCOMPARE(tool.read(1, 300), QByteArray());
}

// The tool closes and reopens the port (refresh, another selection); the
// simulator keeps answering.
void DeviceSimulatorTest::keepsThePortAcrossReopening()
{
    SimulatorProcess simulator;
    {
        // The inner scope closes this end before the second one opens, so for a moment nobody on
        // the tool's side has the port open.
        ToolEnd first(simulator.path());
        first.write(workedExample() + "\n");
        QCOMPARE(first.read(6), QByteArray("SAVED\n"));
    }
    ToolEnd second(simulator.path());
    second.write("x\n");
    QCOMPARE(second.read(32), QByteArray("ERROR not JSON: illegal value at 1\n"));
}

// --port: the simulator opens a port it is given (here the far end of a
// pseudo-terminal standing in for a null-modem cable) instead of its own.
void DeviceSimulatorTest::playsOnAGivenPort()
{
    // Declared before the simulator and so destroyed after it: the port outlives the process that
    // uses it.
    Kelvaron::LinkTest::PtyPair cable;
    SimulatorProcess simulator({"--port", cable.path()});
    QCOMPARE(simulator.path(), cable.path());
    cable.send(workedExample() + "\n");
    QCOMPARE(cable.received(6), QByteArray("SAVED\n"));
}

// The window finds the pseudo-terminal through a link in the runtime directory.
void DeviceSimulatorTest::announcesItsPseudoTerminal()
{
    SimulatorProcess simulator;
    const std::filesystem::path link = announcementOf(simulator);
    // Read without a retry, so the link must be there once the simulator object has been made;
    // read_symlink throws if it is not.
    QCOMPARE(QString::fromStdString(std::filesystem::read_symlink(link).string()), simulator.path());
    QTRY_VERIFY(
        simulator.log().contains(QString("listed in the tool's port list as simulator-%1\n").arg(simulator.pid())));
}

// However the simulator ends, its announcement goes with it; a signal still
// ends it as that signal, so a shell sees the interruption.
void DeviceSimulatorTest::withdrawsOnEveryWayOut_data()
{
    QTest::addColumn<int>("signal");  // 0: its standard input ends
    QTest::newRow("standard input ends") << 0;
    QTest::newRow("Ctrl-C") << SIGINT;
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("hang-up") << SIGHUP;
}

void DeviceSimulatorTest::withdrawsOnEveryWayOut()
{
    QFETCH(int, signal);
    SimulatorProcess simulator;
    const std::filesystem::path link = announcementOf(simulator);
    // The link has to be seen first, or its absence at the end would prove nothing.
    QVERIFY(announced(link));
    if (signal == 0) {
        simulator.stop();
        QCOMPARE(simulator.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(simulator.process().exitCode(), 0);
    } else {
        simulator.interrupt(signal);
        // QProcess reports CrashExit for a process ended by a signal, and the exit code is then
        // expected to be the signal's number, 15 for SIGTERM. A simulator that caught the signal,
        // cleaned up and called exit would show NormalExit and fail here.
        QCOMPARE(simulator.process().exitStatus(), QProcess::CrashExit);
        QCOMPARE(simulator.process().exitCode(), signal);
    }
    QVERIFY(!announced(link));
}

// A real port is in the system's list already.
void DeviceSimulatorTest::givenPortNotAnnounced()
{
    Kelvaron::LinkTest::PtyPair cable;
    SimulatorProcess simulator({"--port", cable.path()});
    // Checks the folder above the links, so not even an empty directory may be left for a given
    // port.
    QVERIFY(!announced(simulator.runtimeDir() / "kelvaron"));
}

// No desktop session: nothing announced, and the port answers all the same.
void DeviceSimulatorTest::withoutRuntimeDirectory()
{
    SimulatorProcess simulator({}, SimulatorProcess::RuntimeDir::None);
    QTRY_VERIFY(simulator.log().contains("not listed in the tool's port list: no runtime directory"));
    ToolEnd tool(simulator.path());
    tool.write(workedExample() + "\n");
    QCOMPARE(tool.read(6), QByteArray("SAVED\n"));
}

// --help and --version answer on standard output and end at once; a wrong
// command line gets the usage on standard error and status 2.
void DeviceSimulatorTest::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("out");  // the start of standard output
    QTest::addColumn<QByteArray>("err");  // the start of standard error
    // Only the start of the usage is compared, so the options listed after --crlf can change
    // without touching these rows.
    const QByteArray usage = "usage: kelvaron-device-simulator [--crlf]";
    // The version is joined in as an adjacent string literal, so the macro must expand to a quoted
    // string.
    const QByteArray version = "kelvaron-device-simulator (Kelvaron Config) " KELVARON_VERSION "\n";
    QTest::newRow("help") << QStringList{"--help"} << 0 << usage << QByteArray();
    QTest::newRow("help after an option") << QStringList{"--crlf", "--help"} << 0 << usage << QByteArray();
    QTest::newRow("version") << QStringList{"--version"} << 0 << version << QByteArray();
    QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << QByteArray() << usage;
    // -h is not an option here, and the unknown argument wins over the --help after it; in the row
    // with --crlf the first argument is valid and the help is shown.
    QTest::newRow("unknown before help") << QStringList{"-h", "--help"} << 2 << QByteArray() << usage;
    QTest::newRow("port without device") << QStringList{"--port"} << 2 << QByteArray() << usage;
}

void DeviceSimulatorTest::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    QProcess simulator;
    simulator.start(QString::fromLocal8Bit(KELVARON_DEVICE_SIMULATOR), arguments);
    // The end of standard input also ends a simulator that is playing, so a run that wrongly
    // accepts its arguments need not hang until the timeout.
    simulator.closeWriteChannel();
    QVERIFY(simulator.waitForFinished(5000));
    QCOMPARE(simulator.exitStatus(), QProcess::NormalExit);
    QCOMPARE(simulator.exitCode(), status);
    const QByteArray stdOut = simulator.readAllStandardOutput();
    const QByteArray stdErr = simulator.readAllStandardError();
    // Every text starts with the empty one, so startsWith alone would accept any output; an empty
    // expectation therefore demands an empty stream.
    QVERIFY2(out.isEmpty() ? stdOut.isEmpty() : stdOut.startsWith(out), stdOut.constData());
    QVERIFY2(err.isEmpty() ? stdErr.isEmpty() : stdErr.startsWith(err), stdErr.constData());
}

// QProcess and the retrying checks need an application object but no display, which the guiless
// main provides.
QTEST_GUILESS_MAIN(DeviceSimulatorTest)
#include "device_simulator_test.moc"
