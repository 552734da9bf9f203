// SPDX-License-Identifier: MIT
// kelvaron-provision as a script runs it: many devices at once, devices that
// misbehave, the bytes each device gets, settings that fail to load.
#include "link/pty_pair.h"
#include "support/core_dump_check.h"
#include "support/raw_database.h"
#include "support/reply_lines.h"
#include "support/temp_dir.h"
#include "tools/simulator_process.h"

#include "core/configure_command.h"
#include "document/device_config.h"
#include "store/passphrase_seal.h"
#include "store/settings_store.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <QProcessEnvironment>

#include <csignal>
#include <functional>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

namespace Kelvaron {
namespace {

using LinkTest::PtyPair;
using LinkTest::SimulatorProcess;

// The tests below expect these values of status: 0 when each port succeeded, 1 when a port failed,
// 2 when the run stopped before anything was sent, 3 when the report could not be written, and 130
// or 143 after SIGINT or SIGTERM.
struct Finished {
    int status = -1;
    QString out;
    QString err;
};

// The program, started in `directory`; finish() waits for it.
class Provision {
public:
    // `setUp` runs in the child before the program (a limit, a closed stream).
    Provision(const QStringList& arguments, const std::filesystem::path& directory,
              const std::function<void(QProcess&)>& prepare = {}, void (*setUp)() = nullptr)
    {
        // Relative names in the arguments, such as plan.csv or fifo, and the settings.db used
        // without --db are found in this directory.
        process_.setWorkingDirectory(QString::fromStdString(directory.string()));
        if (prepare)
            prepare(process_);
        // The devices' ends of the test's pseudo-terminals stay out of the
        // program: holding one, it would keep the port from hanging up.
        process_.setChildProcessModifier([setUp] {
            // The count begins at 3 to leave the three standard streams alone. The descriptors are
            // marked and not closed, so they stay usable in the child until the program replaces
            // it.
            for (int fd = 3; fd < 1024; ++fd)
                ::fcntl(fd, F_SETFD, FD_CLOEXEC);
            // Comes after the loop and after QProcess has connected the standard streams, so
            // closing or replacing standard output here takes effect in the program.
            if (setUp)
                setUp();
        });
        process_.start(QString::fromLocal8Bit(KELVARON_PROVISION), arguments);
        if (!process_.waitForStarted())
            qFatal("kelvaron-provision did not start");
    }
    // A failed check returns from the test early. Killing the program then, and waiting for it,
    // keeps it from holding ports and files into the next test.
    ~Provision()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    Provision(const Provision&) = delete;
    Provision& operator=(const Provision&) = delete;

    // Use this and signal() only while the program runs: QProcess gives 0 once it has ended, and
    // kill with 0 signals the caller's own process group.
    qint64 pid() const { return process_.processId(); }
    void signal(int number) { ::kill(static_cast<pid_t>(process_.processId()), number); }

    // Call it once for each run, since it waits for the process to end and then empties both
    // streams.
    Finished finish()
    {
        // A run that hangs ends the whole test program after 30 seconds, since no result of it
        // could be judged.
        if (!process_.waitForFinished(30000))
            qFatal("kelvaron-provision did not end");
        return {process_.exitCode(), QString::fromUtf8(process_.readAllStandardOutput()),
                QString::fromUtf8(process_.readAllStandardError())};
    }

private:
    QProcess process_;
};

// What the device read, up to a line feed.
QByteArray receivedLine(PtyPair& device)
{
    QByteArray bytes;
    // Gives up after 50 tries and hands back what has come so far, so callers look at the text
    // themselves, mostly for its line feed.
    for (int i = 0; i < 50 && !bytes.endsWith('\n'); ++i)
        bytes += device.received(1, 100);
    return bytes;
}

// The JSON lines by port; the summary line under "".
std::map<QString, QJsonObject> jsonByPort(const QString& out)
{
    std::map<QString, QJsonObject> rows;
    for (const QString& line : out.split('\n', Qt::SkipEmptyParts)) {
        QJsonParseError error{};
        const QJsonObject object = QJsonDocument::fromJson(line.toUtf8(), &error).object();
        if (error.error != QJsonParseError::NoError)
            qWarning("not a JSON line: %s", qPrintable(line));
        // A line without a port member has the empty string as its key, which is how the summary
        // gets there. A second line for the same port would replace the first.
        rows[object.value("port").toString()] = object;
    }
    return rows;
}

// A plan file in `directory`, its rows joined with CR LF as a spreadsheet writes them.
std::string writePlan(const std::filesystem::path& directory, const QStringList& rows)
{
    // The name is the same each time and the file is cut to nothing first, so a test that shares
    // directory_ replaces the plan of the one before. Fields that need quotes must come quoted in
    // the rows.
    const std::filesystem::path path = directory / "plan.csv";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        << "\xEF\xBB\xBF" << rows.join("\r\n").toStdString() << "\r\n";
    return path.string();
}

// The log's records, each line whole JSON; a line that is not fails the test.
std::vector<QJsonObject> logRecords(const std::filesystem::path& path)
{
    std::vector<QJsonObject> records;
    std::ifstream file(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!text.empty() && !text.ends_with('\n'))
        qWarning("the log ends inside a record");
    // The line feed after the last record leaves an empty piece behind it, which is skipped and is
    // no record.
    for (const QByteArray& line : QByteArray::fromStdString(text).split('\n')) {
        if (line.isEmpty())
            continue;
        // A damaged line is left out of the result with a warning, so the number of records comes
        // up short for the caller that counts them.
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(line, &error);
        if (error.error != QJsonParseError::NoError || !document.isObject())
            qWarning("not a whole record: %s", line.constData());
        else
            records.push_back(document.object());
    }
    return records;
}

}  // namespace

// initTestCase makes one settings.db that the tests share and do not change. Those that need other
// or damaged settings work in a temporary directory of their own, most of them on a copy. The
// devices are either a SimulatorProcess, which answers by itself, or a PtyPair, through which the
// test reads the line and chooses the answer.
class ProvisionTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void sixteenDevicesSaveIt();
    void misbehavingDevices();
    void earlierLinesAreNoAnswer_data();
    void earlierLinesAreNoAnswer();
    void portHeldByAnotherRun();
    void allListedPorts();
    void devicesGetTheWindowsLine_data();
    void devicesGetTheWindowsLine();
    void failedLoadSendsNothing_data();
    void failedLoadSendsNothing();
    void earlierVersionsFileIsSent();
    void usageErrorsSendNothing_data();
    void usageErrorsSendNothing();
    void planOfSixteenDevices();
    void planLineIsTheSavedSettingsLine();
    void planPortsPickRows();
    void planErrorsSendNothing_data();
    void planErrorsSendNothing();
    void logWholeAfterInterruption_data();
    void logWholeAfterInterruption();
    void everyReplyLineJudgedAsTheWindowDoes();
    void echoIsNoAnswer_data();
    void echoIsNoAnswer();
    void numbersInEveryLocale_data();
    void numbersInEveryLocale();
    void reportNotWritten_data();
    void reportNotWritten();
    void stopRequest_data();
    void stopRequest();
    void eachDeviceOnce();
    void outOfFileDescriptors();
    void noCoreDump();

private:
    // The program's default name for the settings, so a run inside directory_ finds them without
    // --db.
    std::filesystem::path database() const { return directory_.path() / "settings.db"; }

    Test::TemporaryDirectory directory_{"kelvaron-provision"};
};

void ProvisionTest::initTestCase()
{
    // Settings as a technician saves them in the window, the Wi-Fi passphrase
    // sealed with the key file.
    WiFiConfig wifi;
    wifi.ssid = "Site-North";
    // Several tests search output, errors and logs for Copper-Meadow to prove the passcode stays
    // out of them. Another passcode here needs the same change there, or those checks would pass
    // without checking anything.
    wifi.password = "Copper-Meadow-2207";
    wifi.dhcp_enabled = true;
    wifi.end_point = "collector.example";
    wifi.port = 1883;
    SerialConfig serial;
    serial.baud_rate = 9600;
    serial.data_bits = 8;
    serial.parity = "None";
    serial.stop_bits = 1;
    LoRaConfig lora;
    lora.gateway_address = "12";
    lora.channel = "7";
    lora.tx_power = 20;
    lora.baud_rate = 9600;
    lora.air_rate = "2.4k";
    const std::string path = database().string();
    QVERIFY(saveWiFiConfig(path, wifi));
    QVERIFY(saveSerialConfig(path, serial));
    QVERIFY(saveLoRaConfig(path, lora));

    // Files that are no settings files.
    std::ofstream(directory_.path() / "empty.db");
    // A sound database, but with none of the program's tables, unlike empty.db, which has no bytes
    // at all.
    Test::RawDatabase(std::filesystem::path(directory_.path() / "places.sqlite").string())
        .exec("CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url TEXT);");
    // Nothing ever writes to this FIFO, so a program that opened it for reading would wait there
    // without end.
    QCOMPARE(::mkfifo((directory_.path() / "fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(directory_.path() / "folder.db");
}

void ProvisionTest::sixteenDevicesSaveIt()
{
    std::vector<std::unique_ptr<SimulatorProcess>> devices;
    QStringList ports;
    for (int i = 0; i < 16; ++i) {
        devices.push_back(std::make_unique<SimulatorProcess>());
        ports << devices.back()->path();
    }
    Provision run(ports, directory_.path());
    const Finished finished = run.finish();
    QCOMPARE(finished.status, 0);
    // The table has a header, 16 rows and the summary, which makes 18 lines once the empty piece
    // after the last line feed is dropped.
    QStringList lines = finished.out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 18);  // the header, a row per port, the summary
    QVERIFY2(lines.first().startsWith("PORT "), qPrintable(lines.first()));
    QCOMPARE(lines.last(), QString("16 ports: 16 succeeded, 0 failed"));
    for (const QString& port : ports) {
        // The blank after the port matters: without it /dev/pts/1 would also match the row of
        // /dev/pts/12.
        const auto row =
            std::find_if(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(port + ' '); });
        QVERIFY2(row != lines.end(), qPrintable(port));
        QCOMPARE(row->split(' ', Qt::SkipEmptyParts).value(1), QString("success"));
        QVERIFY(row->endsWith(" SAVED"));
    }
    // Polled, because the simulator is a process of its own and its log may reach the test later
    // than the end of the run.
    for (const auto& device : devices)
        QTRY_VERIFY2(device->log().contains("good document"), qPrintable(device->log()));
    QVERIFY2(!finished.err.contains("Copper-Meadow"), qPrintable(finished.err));
}

void ProvisionTest::misbehavingDevices()
{
    // Each device stands for one way to behave, all in one run, so a bad one must not spoil the
    // result of a good one. With --timeout 1 the silent device costs a second and not the default
    // wait.
    SimulatorProcess good;
    SimulatorProcess slowCrlf({"--pieces", "--crlf"});
    SimulatorProcess refusing({"--not-saved"});
    SimulatorProcess silent({"--silent"});
    PtyPair hangingUp;
    PtyPair chatty;
    const QString missing = QString::fromStdString((directory_.path() / "ttyUSB9").string());
    Provision run({"--json", "--timeout", "1", good.path(), slowCrlf.path(), refusing.path(), silent.path(),
                   hangingUp.path(), chatty.path(), missing},
                  directory_.path());
    // One device takes part of the line and is gone; another talks before its verdict.
    QVERIFY(!hangingUp.received(100).isEmpty());
    // The test has read part of the line by now, so the port was opened and written to: this
    // device must come out as hung up and not as not opened.
    hangingUp.hangUp();
    QVERIFY(receivedLine(chatty).endsWith('\n'));
    // The first line is neither a success nor a refusal, so the program has to read on until the
    // second, which is the one reported.
    chatty.send("booting\r\nUNIT 7 SAVED\r\n");
    const Finished finished = run.finish();
    QCOMPARE(finished.status, 1);

    const std::map<QString, QJsonObject> rows = jsonByPort(finished.out);
    const struct {
        QString port;
        QString verdict;
        QString line;
    } expected[] = {
        {good.path(), "success", "SAVED"},
        {slowCrlf.path(), "success", "SAVED"},
        {refusing.path(), "refused", "NOT SAVED"},
        {silent.path(), "no answer", ""},
        {hangingUp.path(), "hung up", ""},
        {chatty.path(), "success", "UNIT 7 SAVED"},
        {missing, "not opened", ""},
    };
    // Seven ports and the summary under the empty key make 8. The count would also rise if
    // something had put a row under an unexpected name.
    QCOMPARE(rows.size(), std::size(expected) + 1);
    for (const auto& row : expected) {
        QVERIFY2(rows.count(row.port) == 1, qPrintable(row.port));
        const QJsonObject& object = rows.at(row.port);
        QCOMPARE(object.value("verdict").toString(), row.verdict);
        QCOMPARE(object.value("line").toString(), row.line);
        QVERIFY(object.value("seconds").isDouble());
        // Each failure says why, on standard error too.
        QCOMPARE(object.value("reason").toString().isEmpty(), row.verdict == "success" || row.verdict == "refused");
        if (!object.value("reason").toString().isEmpty())
            QVERIFY2(finished.err.contains(row.port + ": " + object.value("reason").toString()),
                     qPrintable(finished.err));
    }
    const QJsonObject summary = rows.at("");
    // Succeeded are the good, the slow and the chatty device; failed are the refusing, the silent,
    // the one that hung up and the missing one: 3 and 4 of 7.
    QCOMPARE(summary.value("ports").toInt(), 7);
    QCOMPARE(summary.value("succeeded").toInt(), 3);
    QCOMPARE(summary.value("failed").toInt(), 4);
}

void ProvisionTest::earlierLinesAreNoAnswer_data()
{
    // What a device said before the program opened its port still waits in
    // the port's input queue (an adapter or a pseudo-terminal keeps it): a
    // late answer to a run that timed out, a boot message, a piece of a line.
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("status");
    // With no answer after the line, the old SAVED is the only success in sight, and taking it
    // would report a device that never confirmed.
    QTest::newRow("a late success, then silence") << QByteArray("SAVED\nConfigured\n") << QByteArray() << "no answer"
                                                  << "" << 1;
    QTest::newRow("a late success, then a refusal")
        << QByteArray("booting\r\nSAVED\r\n") << QByteArray("NOT SAVED\r\n") << "refused"
        << "NOT SAVED" << 1;
    QTest::newRow("a late refusal, then a success")
        << QByteArray("ERROR missing member wifi\n") << QByteArray("SAVED\n") << "success"
        << "SAVED" << 0;
    // If the piece were kept, the answer would read NOT SAVSAVED. It has to be dropped even though
    // no line feed ever ended it.
    QTest::newRow("a piece of a line, then a success") << QByteArray("NOT SAV") << QByteArray("SAVED\n") << "success"
                                                       << "SAVED" << 0;
}

void ProvisionTest::earlierLinesAreNoAnswer()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, answer);
    QFETCH(QString, verdict);
    QFETCH(QString, line);
    QFETCH(int, status);
    PtyPair device;
    // Sent before the program starts, so the bytes already wait when it opens the port.
    device.send(before);
    Provision run({"--json", "--timeout", "1", device.path()}, directory_.path());
    // The answer goes out only after the whole line has come, so it cannot be mistaken for
    // something said earlier.
    QVERIFY(receivedLine(device).endsWith('\n'));
    if (!answer.isEmpty())
        device.send(answer);
    const Finished finished = run.finish();
    const std::map<QString, QJsonObject> rows = jsonByPort(finished.out);
    QVERIFY2(rows.count(device.path()) == 1, qPrintable(finished.out));
    QCOMPARE(rows.at(device.path()).value("verdict").toString(), verdict);
    QCOMPARE(rows.at(device.path()).value("line").toString(), line);
    QCOMPARE(finished.status, status);
}

void ProvisionTest::portHeldByAnotherRun()
{
    // The ports are opened on threads of their own, with the lock file of
    // the serial port library: a second run is refused the port the first
    // still waits on, as any other program is, and the device gets one line.
    PtyPair device;
    Provision first({"--json", device.path()}, directory_.path());
    // The line having come proves that the first run holds the port and is waiting for its answer.
    // Only then is the second started.
    QVERIFY(receivedLine(device).endsWith('\n'));
    Provision second({"--json", device.path()}, directory_.path());
    const Finished refused = second.finish();
    QCOMPARE(refused.status, 1);
    const std::map<QString, QJsonObject> rows = jsonByPort(refused.out);
    QVERIFY2(rows.count(device.path()) == 1, qPrintable(refused.out));
    QCOMPARE(rows.at(device.path()).value("verdict").toString(), QString("not opened"));
    QVERIFY2(rows.at(device.path()).value("reason").toString().contains("Another program is using the port"),
             qPrintable(refused.out));
    // The second run must not have put a byte on the port it was refused.
    QCOMPARE(device.received(1, 200), QByteArray());
    // The first run must still get its answer after the second one's attempt, which shows the
    // refused run did not disturb the port or its lock.
    device.send("SAVED\n");
    const Finished saved = first.finish();
    QCOMPARE(saved.status, 0);
    QCOMPARE(jsonByPort(saved.out)[device.path()].value("verdict").toString(), QString("success"));
}

void ProvisionTest::allListedPorts()
{
    // Announced in this test's runtime directory, as the port list sees them.
    SimulatorProcess first({}, SimulatorProcess::RuntimeDir::Caller);
    SimulatorProcess second({}, SimulatorProcess::RuntimeDir::Caller);
    // No port is named, so both simulators have to be found through the list.
    Provision run({"--all", "--json", "--timeout", "1"}, directory_.path());
    const std::map<QString, QJsonObject> rows = jsonByPort(run.finish().out);
    for (const SimulatorProcess* device : {&first, &second}) {
        // A listed port is reported under its label, built from the simulator's process number,
        // and not under its path. Only these two rows are checked, and the exit status is not,
        // since the machine may list other ports as well.
        const QString label = QString("simulator-%1").arg(device->pid());
        QVERIFY2(rows.count(label) == 1, qPrintable(label));
        QCOMPARE(rows.at(label).value("verdict").toString(), QString("success"));
    }
}

void ProvisionTest::devicesGetTheWindowsLine_data()
{
    QTest::addColumn<QStringList>("route");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    // Without options the route is RS232 to WIFI. The last row shows that names are taken in lower
    // case too, while the line carries them in capitals.
    QTest::newRow("start route") << QStringList{} << "RS232"
                                 << "WIFI";
    QTest::newRow("Ethernet to LoRa") << QStringList{"--from", "ETHERNET", "--to", "LORA"} << "ETHERNET"
                                      << "LORA";
    QTest::newRow("lower case") << QStringList{"--from", "rs232", "--to", "ethernet"} << "RS232"
                                << "ETHERNET";
}

void ProvisionTest::devicesGetTheWindowsLine()
{
    QFETCH(QStringList, route);
    QFETCH(QString, from);
    QFETCH(QString, to);
    // The expected bytes are built here from the same database with configureLine, so the test
    // follows changes of the document's format by itself.
    const LoadedRecords loaded = loadDeviceRecordsReported(database().string());
    QVERIFY(loaded.failed.empty());
    const QByteArray expected =
        QByteArray::fromStdString(configureLine(loaded.records, from.toStdString(), to.toStdString()).wire);

    PtyPair first;
    PtyPair second;
    // Run from the root directory, the program can get these settings only through --db.
    Provision run(route + QStringList{"--db", QString::fromStdString(database().string()), first.path(), second.path()},
                  "/");
    for (PtyPair* device : {&first, &second}) {
        // Read by the exact length of the expected line and compared byte for byte, for each of
        // the two devices.
        QCOMPARE(device->received(expected.size()), expected);
        device->send("SAVED\n");
    }
    QCOMPARE(run.finish().status, 0);
}

void ProvisionTest::failedLoadSendsNothing_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("reason");
    QTest::newRow("not a database") << "garbage"
                                    << "";
    QTest::newRow("locked by another program") << "locked"
                                               << "";
    // Without a desktop session the keychain is never asked: its value is a
    // failed load, with the store's reason, as when no keychain answers.
    QTest::newRow("sealed with the keychain's key")
        << "keychain"
        << "The stored Wi-Fi passcode cannot be opened on this computer (no keychain key on this system)";
}

void ProvisionTest::failedLoadSendsNothing()
{
    QFETCH(QString, damage);
    QFETCH(QString, reason);
    Test::TemporaryDirectory directory("kelvaron-provision-damaged");
    const std::filesystem::path path = directory.path() / "settings.db";
    std::filesystem::copy_file(database(), path);
    // Declared outside the branches so that the connection, and the lock it holds, lasts until the
    // test ends and thus through the whole run.
    std::optional<Test::RawDatabase> holder;
    if (damage == "garbage") {
        // 4096 letters in place of the database: the file has a believable size but no SQLite
        // header.
        std::ofstream(path, std::ios::trunc) << std::string(4096, 'x');
    } else if (damage == "locked") {
        holder.emplace(path.string());
        // An exclusive transaction keeps other connections from reading the file, as a program in
        // the middle of writing would.
        holder->exec("BEGIN EXCLUSIVE;");
    } else {
        // The value is properly sealed, but with a random key marked as the keychain's, so only
        // the missing key stands in the way and the rest of the row loads.
        Test::RawDatabase(path.string())
            .execWithText("UPDATE wifi_config SET password = ?;",
                          sealWithKey("Copper-Meadow-2207", "keychain", SecretKey::random()));
    }
    PtyPair device;
    SimulatorProcess simulator;
    Provision run({device.path(), simulator.path()}, directory.path());
    const Finished finished = run.finish();
    QCOMPARE(finished.status, 2);
    // Not even the table's header may be printed, since the settings are loaded before the report
    // begins.
    QCOMPARE(finished.out, QString());
    QVERIFY2(finished.err.contains("Configuration not sent: "), qPrintable(finished.err));
    QVERIFY2(finished.err.contains(reason), qPrintable(finished.err));
    QVERIFY2(!finished.err.contains("Copper-Meadow"), qPrintable(finished.err));
    // Waits a moment for a byte that must not come. The simulator's log below shows the same for a
    // device that would have answered.
    QCOMPARE(device.received(1, 200), QByteArray());
    QVERIFY2(!simulator.log().contains("document"), qPrintable(simulator.log()));
}

// A file an earlier version wrote: its Wi-Fi table lacks two of today's
// columns. The fields they hold go out with their start values, and the file,
// read only, is read and never written.
void ProvisionTest::earlierVersionsFileIsSent()
{
    Test::TemporaryDirectory directory("kelvaron-provision-earlier");
    const std::filesystem::path path = directory.path() / "settings.db";
    std::filesystem::copy_file(database(), path);
    // Dropping the two columns and setting both numbers of the file back to 0 gives the file an
    // earlier version would have left. It is done before the permissions are taken away below.
    Test::RawDatabase(path.string())
        .exec("ALTER TABLE wifi_config DROP COLUMN end_point; ALTER TABLE wifi_config DROP COLUMN port;"
              "PRAGMA user_version = 0; PRAGMA application_id = 0;");
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    const std::optional<std::string> before = Test::readFileBytes(path);

    // The expected line comes from the full database, with the two dropped fields set to an empty
    // end point and port 0. The other fields must arrive unchanged.
    LoadedRecords expected = loadDeviceRecordsReported(database().string());
    QVERIFY(expected.failed.empty());
    expected.records.wifi.end_point.clear();
    expected.records.wifi.port = 0;
    const QByteArray line = QByteArray::fromStdString(configureLine(expected.records, "RS232", "WIFI").wire);

    PtyPair device;
    Provision run({device.path()}, directory.path());
    QCOMPARE(device.received(line.size()), line);
    device.send("SAVED\n");
    const Finished finished = run.finish();
    QVERIFY2(!finished.err.contains("no such column"), qPrintable(finished.err));
    QCOMPARE(finished.status, 0);
    // Compares the whole file, so adding the missing columns or setting the version number would
    // show, even where the settings stayed the same.
    QVERIFY(Test::readFileBytes(path) == before);
}

void ProvisionTest::usageErrorsSendNothing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("problem");
    // Each row is a mistake the program can find before it opens a port, and
    // usageErrorsSendNothing adds a working port to all of them.
    QTest::newRow("Ethernet both ways") << QStringList{"--from", "ETHERNET", "--to", "ETHERNET"}
                                        << "Ethernet cannot be both the source and the destination";
    QTest::newRow("unknown destination") << QStringList{"--to", "SERIAL"} << "--to takes WIFI, LORA or ETHERNET";
    QTest::newRow("no time") << QStringList{"--timeout", "0"} << "--timeout takes a number of seconds above 0";
    QTest::newRow("not a number") << QStringList{"--timeout", "soon"} << "--timeout takes a number";
    QTest::newRow("unknown option") << QStringList{"--fast"} << "unknown option --fast";
    QTest::newRow("no settings file") << QStringList{"--db", "absent.db"} << "no settings database at absent.db";
    // Read as settings, each would send start values to every device.
    for (const char* device : {"/dev/zero", "/dev/null", "/dev/urandom"})
        QTest::newRow(device) << QStringList{"--db", device} << QString(device) + " is not a regular file";
    // The kind of file has to be found out without opening it, or the run would block on the FIFO
    // until finish() gives up.
    QTest::newRow("a FIFO, never opened") << QStringList{"--db", "fifo"} << "fifo is not a regular file";
    QTest::newRow("a directory") << QStringList{"--db", "folder.db"} << "folder.db is not a regular file";
    QTest::newRow("an empty file") << QStringList{"--db", "empty.db"}
                                   << "empty.db holds no settings of Kelvaron Config (none of its five tables)";
    QTest::newRow("another program's database")
        << QStringList{"--db", "places.sqlite"}
        << "places.sqlite holds no settings of Kelvaron Config (none of its five tables)";
}

void ProvisionTest::usageErrorsSendNothing()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, problem);
    PtyPair device;
    // The device's port goes after the faulty arguments, so there is always one that a careless
    // run could send to.
    Provision run(arguments + QStringList{device.path()}, directory_.path());
    const Finished finished = run.finish();
    QCOMPARE(finished.status, 2);
    QCOMPARE(finished.out, QString());
    QVERIFY2(finished.err.contains(problem), qPrintable(finished.err));
    QCOMPARE(device.received(1, 200), QByteArray());
    // SQLite makes a missing file when it opens one in its usual way, so a mistyped name could
    // leave an empty database behind.
    QVERIFY(!std::filesystem::exists(directory_.path() / "absent.db"));
}

void ProvisionTest::planOfSixteenDevices()
{
    // A line of gateways with static addresses, each its own: the stored
    // Wi-Fi network and passcode for all, the addresses from the plan.
    std::vector<std::unique_ptr<SimulatorProcess>> devices;
    // The columns cover three tables, and the addresses differ in their second number, so a value
    // put in the wrong table would be seen.
    QStringList plan{"port,ethernet_in_config.ip_address,ethernet_in_config.port,ethernet_config.ip_address,"
                     "ethernet_config.dhcp_enabled,wifi_config.ip_address,wifi_config.dhcp_enabled"};
    for (int i = 0; i < 16; ++i) {
        devices.push_back(std::make_unique<SimulatorProcess>());
        plan << QString("%1,10.0.0.%2,%3,10.1.0.%2,FALSE,10.2.0.%2,0")
                    .arg(devices.back()->path())
                    .arg(i + 10)
                    .arg(5000 + i);
    }
    const std::filesystem::path log = directory_.path() / "sixteen.jsonl";
    Provision run({"--plan", QString::fromStdString(writePlan(directory_.path(), plan)), "--log",
                   QString::fromStdString(log.string())},
                  directory_.path());
    const Finished finished = run.finish();
    QCOMPARE(finished.status, 0);
    QVERIFY2(finished.out.endsWith("16 ports: 16 succeeded, 0 failed\n"), qPrintable(finished.out));
    for (int i = 0; i < 16; ++i) {
        // The simulator prints what it read from the line, so this shows that each device got its
        // own row and not its neighbour's.
        const QString addresses =
            QString("addresses (Ethernet in 10.0.0.%1, Ethernet out 10.1.0.%1, Wi-Fi 10.2.0.%1)").arg(i + 10);
        QTRY_VERIFY2(devices[i]->log().contains(addresses), qPrintable(devices[i]->log()));
        // The plan has no column for the network name, so it must come from the stored settings.
        QVERIFY(devices[i]->log().contains("Wi-Fi \"Site-North\""));
    }
    const std::vector<QJsonObject> records = logRecords(log);
    QCOMPARE(records.size(), std::size_t{16});
    for (int i = 0; i < 16; ++i) {
        // Looked up by port, because records are written as devices finish and need not stand in
        // the plan's order.
        const auto record = std::find_if(records.begin(), records.end(), [&](const QJsonObject& r) {
            return r.value("port").toString() == devices[i]->path();
        });
        QVERIFY2(record != records.end(), qPrintable(devices[i]->path()));
        // The first device is on row 2, under the header, so device i is on row i + 2.
        QCOMPARE(record->value("plan_row").toInt(), i + 2);
        QCOMPARE(record->value("verdict").toString(), QString("success"));
        QCOMPARE(record->value("line").toString(), QString("SAVED"));
        QCOMPARE(record->value("resolved_port").toString(), devices[i]->path());
        const QJsonObject values = record->value("values").toObject();
        QCOMPARE(values.value("ethernet_in_config.ip_address").toString(), QString("10.0.0.%1").arg(i + 10));
        QCOMPARE(values.value("ethernet_in_config.port").toInt(), 5000 + i);
        // The default is true, so a missing member fails the check instead of passing for false.
        QCOMPARE(values.value("ethernet_config.dhcp_enabled").toBool(true), false);
        const QJsonObject sent = record->value("sent").toObject();
        QCOMPARE(sent.value("wifi").toObject().value("ip_address").toString(), QString("10.2.0.%1").arg(i + 10));
        QCOMPARE(sent.value("wifi").toObject().value("password").toString(), QString("********"));
        QVERIFY(QDateTime::fromString(record->value("time").toString(), Qt::ISODateWithMs).isValid());
    }
    QFile raw(QString::fromStdString(log.string()));
    QVERIFY(raw.open(QIODevice::ReadOnly));
    // Searches the raw bytes as well, which also covers members that the checks above do not look
    // at.
    QVERIFY(!raw.readAll().contains("Copper-Meadow"));
    QVERIFY2(!finished.err.contains("Copper-Meadow"), qPrintable(finished.err));
}

void ProvisionTest::planLineIsTheSavedSettingsLine()
{
    // Each device's line is the one sent after its row's values are saved,
    // byte for byte: the passcode given too, and text beyond ASCII.
    PtyPair first;
    PtyPair second;
    const QStringList plan{
        "port,wifi_config.ssid,wifi_config.password,ethernet_in_config.ip_address,ethernet_in_config.port,"
        "lora_config.channel",
        first.path() + ",Caf\u00e9 Nord,\"Quartz, 55\",192.168.7.20,502,03",
        second.path() + ",\"Hall \"\"B\"\"\",,fe80::1,70000,9",
    };
    Provision run({"--plan", QString::fromStdString(writePlan(directory_.path(), plan))}, directory_.path());
    struct Saved {
        PtyPair* device;
        std::string ssid, password, address;
        std::int32_t port;
        std::string channel;
    } const rows[] = {{&first, "Caf\u00e9 Nord", "Quartz, 55", "192.168.7.20", 502, "03"},
                      {&second, "Hall \"B\"", "", "fe80::1", 70000, "9"}};
    // Each row starts from a fresh copy of the database, so the values saved for the first device
    // cannot slip into the line expected for the second.
    for (const Saved& row : rows) {
        Test::TemporaryDirectory copy("kelvaron-provision-saved");
        const std::string path = (copy.path() / "settings.db").string();
        std::filesystem::copy_file(database(), path);
        LoadedRecords loaded = loadDeviceRecordsReported(path);
        QVERIFY(loaded.failed.empty());
        loaded.records.wifi.ssid = row.ssid;
        // The second row's passcode field is empty, and an empty field counts as a value: the
        // stored passcode gives way to none.
        loaded.records.wifi.password = row.password;
        loaded.records.ethernetIn.ip_address = row.address;
        loaded.records.ethernetIn.port = row.port;
        loaded.records.lora.channel = row.channel;
        QVERIFY(saveWiFiConfig(path, loaded.records.wifi));
        QVERIFY(saveEthernetInConfig(path, loaded.records.ethernetIn));
        QVERIFY(saveLoRaConfig(path, loaded.records.lora));
        // Read back and not used as set, so whatever saving and loading do to a value, sealing the
        // passcode included, is part of the expected line.
        const LoadedRecords saved = loadDeviceRecordsReported(path);
        const QByteArray expected = QByteArray::fromStdString(configureLine(saved.records, "RS232", "WIFI").wire);
        QCOMPARE(row.device->received(expected.size()), expected);
        // Answered inside the loop, so the first device is done while the copy for the second is
        // still being made. The second device's line waits in its terminal until then.
        row.device->send("SAVED\n");
    }
    const Finished finished = run.finish();
    QCOMPARE(finished.status, 0);
    // The passcode given in the plan must stay out of the messages just as the stored one does.
    QVERIFY2(!finished.err.contains("Quartz"), qPrintable(finished.err));
}

void ProvisionTest::planPortsPickRows()
{
    // A device that failed gets its row again, with no new plan.
    PtyPair first;
    PtyPair second;
    const QStringList plan{"port,ethernet_in_config.ip_address", first.path() + ",10.0.0.1",
                           second.path() + ",10.0.0.2"};
    // A port named next to --plan picks its row and leaves the others out. Both devices are in the
    // plan and only the second is named.
    Provision run({"--plan", QString::fromStdString(writePlan(directory_.path(), plan)), second.path()},
                  directory_.path());
    // The address shows that the device got its own row and not simply the first one in the file.
    QVERIFY(receivedLine(second).contains("\"ip_address\": \"10.0.0.2\""));
    second.send("SAVED\n");
    const Finished finished = run.finish();
    QCOMPARE(finished.status, 0);
    // The summary counts one port, in the singular, so the row left out counts neither as a
    // success nor as a failure.
    QVERIFY2(finished.out.endsWith("1 port: 1 succeeded, 0 failed\n"), qPrintable(finished.out));
    QCOMPARE(first.received(1, 200), QByteArray());
}

void ProvisionTest::planErrorsSendNothing_data()
{
    // %1 and %2 are the two devices' ports.
    QTest::addColumn<QStringList>("plan");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("problem");
    const QString header = "port,ethernet_in_config.ip_address,ethernet_in_config.port";
    QTest::newRow("a column the records do not have")
        << QStringList{"port,ethernet_in_config.ip_address,ethernet_in_config.gateway", "%1,10.0.0.1,x",
                       "%2,10.0.0.2,y"}
        << QStringList{} << "row 1, column C: \"ethernet_in_config.gateway\" is no column of the settings";
    // The first device's row is good and the fault sits in the second's, so the run must read the
    // whole plan before it sends anything.
    QTest::newRow("a row with a field too few") << QStringList{header, "%1,10.0.0.1,502", "%2,10.0.0.2"}
                                                << QStringList{} << "plan.csv row 3: 2 fields where the header has 3";
    QTest::newRow("a port named twice") << QStringList{header, "%1,10.0.0.1,502", "%2,10.0.0.2,502", "%1,10.0.0.3,502"}
                                        << QStringList{} << "row 4, column A (port): %1 is the device of row 2 already";
    QTest::newRow("a port that is not a whole number")
        << QStringList{header, "%1,10.0.0.1,502", "%2,10.0.0.2,502x"} << QStringList{}
        << "row 3, column C (ethernet_in_config.port): \"502x\" is not a whole number";
    QTest::newRow("with --all") << QStringList{header, "%1,10.0.0.1,502"} << QStringList{"--all"}
                                << "--plan names the ports itself: not with --all";
    // The port exists and works but no row names it. It is an error for the whole run, and the
    // device in row 2 gets nothing either.
    QTest::newRow("a port in no row") << QStringList{header, "%1,10.0.0.1,502"} << QStringList{"%2"}
                                      << "%2 is in no row of the plan";
    // With no rows the test writes no plan.csv at all, so the program is given the name of a file
    // that is not there.
    QTest::newRow("no plan file") << QStringList{} << QStringList{} << "cannot read the plan";
    // The root directory cannot be opened as a file to append to. The log has to be tried before
    // sending, or devices would be set up without a record.
    QTest::newRow("a log that cannot be written") << QStringList{header, "%1,10.0.0.1,502", "%2,10.0.0.2,502"}
                                                  << QStringList{"--log", "/"} << "cannot append to the log /: ";
}

void ProvisionTest::planErrorsSendNothing()
{
    QFETCH(QStringList, plan);
    QFETCH(QStringList, arguments);
    QFETCH(QString, problem);
    // A directory of its own, because directory_ may still hold the plan.csv of an earlier test
    // and one row needs it to be absent.
    Test::TemporaryDirectory directory("kelvaron-provision-plan");
    std::filesystem::copy_file(database(), directory.path() / "settings.db");
    PtyPair first;
    SimulatorProcess second;
    // The ports are known only once the devices exist, so %1 and %2 stay in the table and are
    // filled in here, in the plan, the arguments and the expected problem alike.
    const auto ports = [&](QString text) { return text.replace("%1", first.path()).replace("%2", second.path()); };
    for (QString& row : plan)
        row = ports(row);
    for (QString& argument : arguments)
        argument = ports(argument);
    if (!plan.isEmpty())
        writePlan(directory.path(), plan);
    Provision run(QStringList{"--plan", "plan.csv"} + arguments, directory.path());
    const Finished finished = run.finish();
    QCOMPARE(finished.status, 2);
    QCOMPARE(finished.out, QString());
    QVERIFY2(finished.err.contains(ports(problem)), qPrintable(finished.err));
    QCOMPARE(first.received(1, 200), QByteArray());
    // The second device answers whatever it gets and logs it, so a document sent to it by mistake
    // would leave a trace.
    QVERIFY2(!second.log().contains("document"), qPrintable(second.log()));
}

void ProvisionTest::logWholeAfterInterruption_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGKILL") << int(SIGKILL);
}

void ProvisionTest::logWholeAfterInterruption()
{
    // Half the devices answer at once, half never: the run is stopped while
    // they wait. Every line of the log is a whole record, one per device
    // that finished, none twice.
    QFETCH(int, signal);
    std::vector<std::unique_ptr<SimulatorProcess>> answering;
    std::vector<std::unique_ptr<SimulatorProcess>> silent;
    QStringList plan{"port,ethernet_in_config.ip_address"};
    for (int i = 0; i < 8; ++i) {
        answering.push_back(std::make_unique<SimulatorProcess>());
        silent.push_back(std::make_unique<SimulatorProcess>(QStringList{"--silent"}));
        // Answering and silent devices take turns in the plan, so neither kind sits only at its
        // start or its end.
        plan << answering.back()->path() + QString(",10.0.0.%1").arg(i)
             << silent.back()->path() + QString(",10.0.1.%1").arg(i);
    }
    // The signal's number is in the name, so each data row has a log of its own. Records are
    // appended, and those of the first row would otherwise be counted in the second.
    const std::filesystem::path log = directory_.path() / QString("interrupted-%1.jsonl").arg(signal).toStdString();
    // The long timeout of 60 seconds keeps the silent devices waiting until the signal comes, so
    // none of them ends as no answer first.
    Provision run({"--plan", QString::fromStdString(writePlan(directory_.path(), plan)), "--timeout", "60", "--log",
                   QString::fromStdString(log.string())},
                  directory_.path());
    // Eight records mean that the answering half is finished and logged while the run is still
    // going on, so a record does not wait for the end of the run.
    QTRY_COMPARE_WITH_TIMEOUT(logRecords(log).size(), std::size_t{8}, 10000);
    // Once each silent device has its line too, the signal is sure to meet all eight while they
    // are waited for.
    for (const auto& device : silent)
        QTRY_VERIFY(device->log().contains("good document"));
    QCOMPARE(::kill(static_cast<pid_t>(run.pid()), signal), 0);
    run.finish();
    const std::vector<QJsonObject> records = logRecords(log);
    std::map<QString, int> perPort;
    for (const QJsonObject& record : records)
        ++perPort[record.value("port").toString()];
    // Read again after the end, since stopping may have added records: 16 in all after SIGINT and
    // still 8 after SIGKILL.
    for (const auto& device : answering)
        QCOMPARE(perPort[device->path()], 1);
    // Stopped, the run records the devices it leaves as not finished;
    // killed, it records nothing more, and nothing half.
    for (const auto& device : silent)
        QCOMPARE(perPort[device->path()], signal == SIGINT ? 1 : 0);
    if (signal == SIGINT) {
        for (const QJsonObject& record : records) {
            const bool answered = record.value("verdict").toString() == "success";
            QVERIFY2(answered || record.value("verdict").toString() == "not finished",
                     qPrintable(record.value("verdict").toString()));
        }
    }
    QFile raw(QString::fromStdString(log.string()));
    QVERIFY(raw.open(QIODevice::ReadOnly));
    const QByteArray text = raw.readAll();
    QVERIFY(text.endsWith('\n'));
    // logRecords leaves out lines it cannot read, so as many line feeds as records means that no
    // line was damaged.
    QCOMPARE(text.count('\n'), qsizetype(records.size()));
}

void ProvisionTest::everyReplyLineJudgedAsTheWindowDoes()
{
    // One device for each line of the shared table, all in one run.
    std::vector<std::unique_ptr<PtyPair>> devices;
    QStringList ports;
    for (std::size_t i = 0; i < Test::replyCases.size(); ++i) {
        devices.push_back(std::make_unique<PtyPair>());
        ports << devices.back()->path();
    }
    // Lines that are no verdict keep their devices waiting until the timeout. With all devices in
    // one run, that wait is shared and not added up line by line.
    Provision run(QStringList{"--json", "--timeout", "2"} + ports, directory_.path());
    for (std::size_t i = 0; i < devices.size(); ++i) {
        QVERIFY(receivedLine(*devices[i]).endsWith('\n'));
        // Answered one after the other, each only after it has received its line, so the reply
        // cannot be dropped as an earlier one.
        devices[i]->send(QByteArray(Test::replyCases[i].line) + "\n");
    }
    const Finished finished = run.finish();
    QCOMPARE(finished.status, 1);
    const std::map<QString, QJsonObject> rows = jsonByPort(finished.out);
    for (std::size_t i = 0; i < devices.size(); ++i) {
        const Test::ReplyCase& reply = Test::replyCases[i];
        // The window's tests use the same table. Whatever is neither a success nor a refusal there
        // must end here as no answer.
        const QString verdict = reply.verdict == Test::success   ? "success"
                                : reply.verdict == Test::refusal ? "refused"
                                                                 : "no answer";
        QVERIFY2(rows.count(ports[int(i)]) == 1, reply.line);
        QCOMPARE(rows.at(ports[int(i)]).value("verdict").toString(), verdict);
    }
}

void ProvisionTest::echoIsNoAnswer_data()
{
    QTest::addColumn<int>("piece");  // the echo's bytes before each CR LF; 0 for whole
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QStringList>("format");
    QTest::newRow("whole, then a refusal") << 0 << QByteArray("ERROR wifi rejected\n") << "refused" << QStringList{};
    QTest::newRow("whole, then a refusal, as JSON")
        << 0 << QByteArray("ERROR wifi rejected\r\n") << "refused" << QStringList{"--json"};
    // In this row the answer ends with a carriage return alone, which has to do as the end of a
    // line.
    QTest::newRow("in pieces, then a refusal")
        << 40 << QByteArray("ERROR wifi rejected\r") << "refused" << QStringList{"--json"};
    QTest::newRow("whole, then nothing") << 0 << QByteArray() << "no answer" << QStringList{"--json"};
    // The complaint holds both the passphrase and a success word. It must still be a refusal, and
    // be shown with the passphrase masked.
    QTest::newRow("a complaint quoting the passphrase")
        << 0 << QByteArray("ERROR passphrase PassPhraseSecret42 Configured: no\n") << "refused"
        << QStringList{"--json"};
}

void ProvisionTest::echoIsNoAnswer()
{
    // A stored value holds a success word: the echo holds it too.
    QFETCH(int, piece);
    QFETCH(QByteArray, answer);
    QFETCH(QString, verdict);
    QFETCH(QStringList, format);
    Test::TemporaryDirectory directory("kelvaron-provision-echo");
    WiFiConfig wifi;
    // With this name each echo of the line contains Configured, which would pass for success if
    // the echo were judged as an answer.
    wifi.ssid = "Office-Configured";
    wifi.password = "PassPhraseSecret42";
    QVERIFY(saveWiFiConfig((directory.path() / "settings.db").string(), wifi));
    PtyPair device;
    Provision run(format + QStringList{"--timeout", "1", device.path()}, directory.path());
    const QByteArray line = receivedLine(device);
    QVERIFY(line.contains("PassPhraseSecret42"));
    // Drops the line feed, which the test replaces with its own CR LF when it sends the echo back.
    QByteArray echo = line.chopped(1);
    // Each step skips the piece and the two bytes just put in: with 40 the breaks go in at 40, 82
    // and 124, so each piece holds 40 bytes of the line. With 0 the loop does not run, and the
    // echo stays whole.
    for (qsizetype at = piece; piece > 0 && at < echo.size(); at += piece + 2)
        echo.insert(at, "\r\n");
    device.send(echo + "\r\n" + answer);
    const Finished finished = run.finish();
    // Status 1 fits all the rows, since neither a refusal nor silence is a success, and an echo
    // taken for one would give 0.
    QCOMPARE(finished.status, 1);
    QVERIFY2(!finished.out.contains("PassPhraseSecret42"), qPrintable(finished.out));
    QVERIFY2(!finished.err.contains("PassPhraseSecret42"), qPrintable(finished.err));
    // The one row without --json checks the table's text and stops here, as there is no JSON to
    // read.
    if (format.isEmpty()) {
        QVERIFY2(finished.out.contains(device.path() + "  refused"), qPrintable(finished.out));
        return;
    }
    const QJsonObject row = jsonByPort(finished.out)[device.path()];
    QCOMPARE(row.value("verdict").toString(), verdict);
    if (answer.contains("PassPhraseSecret42"))
        QCOMPARE(row.value("line").toString(), QString("ERROR passphrase ******** Configured: no"));
}

void ProvisionTest::numbersInEveryLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("German: a decimal comma") << "de_DE";
    QTest::newRow("Turkish: a dotless i") << "tr_TR";
}

void ProvisionTest::numbersInEveryLocale()
{
    // Made here from the locale sources, so the test needs no locale set up
    // on the machine.
    QFETCH(QString, locale);
    Test::TemporaryDirectory locales("kelvaron-locales");
    const QString name = locale + ".UTF-8";
    QProcess localedef;
    // The output is a path inside the temporary directory, so localedef puts the locale there and
    // not among the system's.
    localedef.start("localedef", {"-i", locale, "-f", "UTF-8",
                                  QString::fromStdString((locales.path() / name.toStdString()).string())});
    QVERIFY(localedef.waitForFinished(30000));
    QCOMPARE(localedef.exitCode(), 0);
    const auto underLocale = [&](QProcess& process) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // LOCPATH makes the C library look for locales in that directory, and LC_ALL outweighs the
        // other locale variables the machine may have set.
        environment.insert("LOCPATH", QString::fromStdString(locales.path().string()));
        environment.insert("LC_ALL", name);
        process.setProcessEnvironment(environment);
    };
    for (const bool json : {true, false}) {
        SimulatorProcess device;
        Provision run(json ? QStringList{"--json", device.path()} : QStringList{device.path()}, directory_.path(),
                      underLocale);
        const Finished finished = run.finish();
        QCOMPARE(finished.status, 0);
        if (json) {
            const std::map<QString, QJsonObject> rows = jsonByPort(finished.out);
            QVERIFY2(rows.count(device.path()) == 1, qPrintable(finished.out));
            // A number written as 0,123 would not parse as JSON, so the row would be lost or the
            // value would be no number.
            QVERIFY2(rows.at(device.path()).value("seconds").isDouble(), qPrintable(finished.out));
            continue;
        }
        // The piece after the table's header is the row of the only device.
        const QString row = finished.out.split('\n').value(1);
        // Asks for a point and exactly three decimals before the device's line, such as 0.123, in
        // both locales.
        QVERIFY2(QRegularExpression(" [0-9]+\\.[0-9]{3}  SAVED$").match(row).hasMatch(), qPrintable(row));
    }
}

void ProvisionTest::reportNotWritten_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("problem");
    // Linux's /dev/full takes no byte and fails each write as a full disk does, so no disk has to
    // be filled.
    QTest::newRow("a full disk") << "/dev/full"
                                 << "the report cannot be written to standard output (No space left on device)";
    QTest::newRow("standard output closed") << ""
                                            << "standard output is closed";
    QTest::newRow("its reader gone") << "|"
                                     << "the report cannot be written to standard output (Broken pipe)";
}

void ProvisionTest::reportNotWritten()
{
    // The report is all a script learns of the devices: when its first row,
    // the table's header, cannot be written, no device is sent a line.
    QFETCH(QString, output);
    QFETCH(QString, problem);
    PtyPair device;
    // Only a path is handed to QProcess as the output. The closed and the broken stream cannot be
    // described by a file name and are made in the child.
    const auto toOutput = [&](QProcess& process) {
        if (output.startsWith('/'))
            process.setStandardOutputFile(output);
    };
    // A plain function pointer takes only lambdas that capture nothing, so the choice is made here
    // and not inside the child.
    void (*setUp)() = nullptr;
    if (output.isEmpty())
        setUp = [] { ::close(STDOUT_FILENO); };
    if (output == "|")
        setUp = [] {
            // The program is left with the writing end as its standard output. With the reading
            // end closed there is no reader, so a write fails with a broken pipe.
            int ends[2];
            if (::pipe(ends) == 0) {
                ::dup2(ends[1], STDOUT_FILENO);
                ::close(ends[0]);
                ::close(ends[1]);
            }
        };
    Provision run({device.path()}, directory_.path(), toOutput, setUp);
    const Finished finished = run.finish();
    // The status differs from the 1 of a failed device, so a script can tell that the report is
    // missing.
    QCOMPARE(finished.status, 3);
    QVERIFY2(finished.err.contains(problem), qPrintable(finished.err));
    QCOMPARE(device.received(1, 200), QByteArray());

    // A row that cannot be written after the lines went out.
    SimulatorProcess saving;
    // With --json there is no header, so the first write is the device's row, after its answer.
    // The device is already set up then, and the message says could not be written where the
    // earlier one says cannot.
    Provision later({"--json", saving.path()}, directory_.path(),
                    [](QProcess& process) { process.setStandardOutputFile("/dev/full"); });
    const Finished full = later.finish();
    QCOMPARE(full.status, 3);
    QVERIFY2(full.err.contains("the report could not be written to standard output (No space left on device)"),
             qPrintable(full.err));
}

void ProvisionTest::stopRequest_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<int>("status");
    // The usual status of a program ended by a signal, 128 plus its number: 128 + 2 for SIGINT and
    // 128 + 15 for SIGTERM.
    QTest::newRow("SIGINT") << SIGINT << 130;
    QTest::newRow("SIGTERM") << SIGTERM << 143;
}

void ProvisionTest::stopRequest()
{
    QFETCH(int, signal);
    QFETCH(int, status);
    SimulatorProcess answering;
    PtyPair silent;
    Provision run({answering.path(), silent.path()}, directory_.path());
    // Both devices must have their line before the signal is sent, or the run could be stopped
    // while a port is still being opened.
    QVERIFY(receivedLine(silent).endsWith('\n'));
    QTRY_VERIFY2(answering.log().contains("good document"), qPrintable(answering.log()));
    // The simulator's log shows only that the document arrived. The pause gives its answer time to
    // reach the program and be reported.
    QTest::qWait(300);
    run.signal(signal);
    const Finished finished = run.finish();
    QCOMPARE(finished.status, status);
    // The port column is as wide as the longest name: the two paths may differ in length.
    const QRegularExpression answered("^" + QRegularExpression::escape(answering.path()) + " +success ",
                                      QRegularExpression::MultilineOption);
    QVERIFY2(finished.out.contains(answered), qPrintable(finished.out));
    // The summary counts just the finished port, and the one left waiting is named in a last line
    // of its own, so a script knows which device to try again.
    QVERIFY2(
        finished.out.endsWith("1 port: 1 succeeded, 0 failed\nstopped: 1 port not finished: " + silent.path() + "\n"),
        qPrintable(finished.out));
}

void ProvisionTest::eachDeviceOnce()
{
    // One device under its path and two links, as under /dev/serial/by-id.
    PtyPair device;
    const std::filesystem::path first = directory_.path() / "usb-Kelvaron_Gateway-if00";
    const std::filesystem::path second = directory_.path() / "gateway";
    std::filesystem::create_symlink(device.path().toStdString(), first);
    // This link points to the other link, so the names have to be followed through to the device
    // and not just one step.
    std::filesystem::create_symlink(first, second);
    Provision run(
        {"--json", device.path(), QString::fromStdString(first.string()), QString::fromStdString(second.string())},
        directory_.path());
    const QByteArray line = receivedLine(device);
    QVERIFY(line.endsWith('\n'));
    device.send("SAVED\n");
    const Finished finished = run.finish();
    QCOMPARE(finished.status, 0);
    // Asked after the run has ended: a second line, sent under one of the other names, would be
    // waiting here.
    QCOMPARE(device.received(1, 300), QByteArray());  // no second line
    const std::map<QString, QJsonObject> rows = jsonByPort(finished.out);
    // The row's name lists all three names in the order they were given, so each can be found in
    // the report.
    const QString names =
        device.path() + ", " + QString::fromStdString(first.string()) + ", " + QString::fromStdString(second.string());
    QVERIFY2(rows.count(names) == 1, qPrintable(finished.out));
    QCOMPARE(rows.at(names).value("verdict").toString(), QString("success"));
    // Three arguments, one device, one port in the count.
    QCOMPARE(rows.at("").value("ports").toInt(), 1);
}

void ProvisionTest::outOfFileDescriptors()
{
    std::vector<std::unique_ptr<PtyPair>> devices;
    QStringList ports;
    for (int i = 0; i < 40; ++i) {
        devices.push_back(std::make_unique<PtyPair>());
        ports << devices.back()->path();
    }
    // Set in the child, so the test keeps its own limit, and for both the soft and the hard value.
    // With 40 ports and a limit of 40 that also covers the standard streams, not all of them can
    // be open at once. No device answers, hence the short timeout.
    Provision run(QStringList{"--json", "--timeout", "0.2"} + ports, directory_.path(), {}, [] {
        const rlimit few{40, 40};
        ::setrlimit(RLIMIT_NOFILE, &few);
    });
    const Finished finished = run.finish();
    QCOMPARE(finished.status, 1);
    QVERIFY2(finished.err.contains("Too many files are open"), qPrintable(finished.err));
    // A port that fails for lack of descriptors must not be reported as taken by someone else,
    // which would send the user looking for a program that is not there.
    QVERIFY2(!finished.err.contains("Another program is using the port"), qPrintable(finished.err));
}

void ProvisionTest::noCoreDump()
{
    // It holds the seal key and the passphrase while it waits for a device:
    // a crash then writes no core dump of it.
    PtyPair device;
    Test::CrashingProgram run(KELVARON_PROVISION, {device.path()}, directory_.path());
    // The line having come means that the settings are loaded and the passphrase opened, so the
    // crash happens while both secrets are in memory.
    QVERIFY(receivedLine(device).endsWith('\n'));
    QVERIFY(!run.crashDumpsCore());
    // Looks in the working directory as well, where Linux puts a file named core by default.
    QVERIFY(!std::filesystem::exists(directory_.path() / "core"));
}

}  // namespace Kelvaron

// Needs no window system: Qt Test runs it with a QCoreApplication.
QTEST_GUILESS_MAIN(Kelvaron::ProvisionTest)
#include "provision_test.moc"
