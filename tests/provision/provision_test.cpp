// SPDX-License-Identifier: MIT
// kelvaron-provision as a script runs it: many devices at once, devices that
// misbehave, the bytes each device gets, settings that fail to load.
#include "link/pty_pair.h"
#include "support/raw_database.h"
#include "support/temp_dir.h"
#include "tools/simulator_process.h"

#include "core/configure_command.h"
#include "document/device_config.h"
#include "store/passphrase_seal.h"
#include "store/settings_store.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <fcntl.h>

#include <fstream>
#include <memory>
#include <vector>

namespace Kelvaron {
namespace {

using LinkTest::PtyPair;
using LinkTest::SimulatorProcess;

struct Finished {
    int status = -1;
    QString out;
    QString err;
};

// The program, started in `directory`; finish() waits for it.
class Provision {
public:
    Provision(const QStringList& arguments, const std::filesystem::path& directory)
    {
        process_.setWorkingDirectory(QString::fromStdString(directory.string()));
        // The devices' ends of the test's pseudo-terminals stay out of the
        // program: holding one, it would keep the port from hanging up.
        process_.setChildProcessModifier([] {
            for (int fd = 3; fd < 1024; ++fd)
                ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        });
        process_.start(QString::fromLocal8Bit(KELVARON_PROVISION), arguments);
        if (!process_.waitForStarted())
            qFatal("kelvaron-provision did not start");
    }
    ~Provision()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    Provision(const Provision&) = delete;
    Provision& operator=(const Provision&) = delete;

    Finished finish()
    {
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
        rows[object.value("port").toString()] = object;
    }
    return rows;
}

}  // namespace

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

private:
    std::filesystem::path database() const { return directory_.path() / "settings.db"; }

    Test::TemporaryDirectory directory_{"kelvaron-provision"};
};

void ProvisionTest::initTestCase()
{
    // Settings as a technician saves them in the window, the Wi-Fi passphrase
    // sealed with the key file.
    WiFiConfig wifi;
    wifi.ssid = "Site-North";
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
    QStringList lines = finished.out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 18);  // the header, a row per port, the summary
    QVERIFY2(lines.first().startsWith("PORT "), qPrintable(lines.first()));
    QCOMPARE(lines.last(), QString("16 ports: 16 succeeded, 0 failed"));
    for (const QString& port : ports) {
        const auto row =
            std::find_if(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(port + ' '); });
        QVERIFY2(row != lines.end(), qPrintable(port));
        QCOMPARE(row->split(' ', Qt::SkipEmptyParts).value(1), QString("success"));
        QVERIFY(row->endsWith(" SAVED"));
    }
    for (const auto& device : devices)
        QTRY_VERIFY2(device->log().contains("good document"), qPrintable(device->log()));
    QVERIFY2(!finished.err.contains("Copper-Meadow"), qPrintable(finished.err));
}

void ProvisionTest::misbehavingDevices()
{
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
    hangingUp.hangUp();
    QVERIFY(receivedLine(chatty).endsWith('\n'));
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
    QTest::newRow("a late success, then silence") << QByteArray("SAVED\nConfigured\n") << QByteArray() << "no answer"
                                                  << "" << 1;
    QTest::newRow("a late success, then a refusal")
        << QByteArray("booting\r\nSAVED\r\n") << QByteArray("NOT SAVED\r\n") << "refused"
        << "NOT SAVED" << 1;
    QTest::newRow("a late refusal, then a success")
        << QByteArray("ERROR missing member wifi\n") << QByteArray("SAVED\n") << "success"
        << "SAVED" << 0;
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
    device.send(before);
    Provision run({"--json", "--timeout", "1", device.path()}, directory_.path());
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
    QVERIFY(receivedLine(device).endsWith('\n'));
    Provision second({"--json", device.path()}, directory_.path());
    const Finished refused = second.finish();
    QCOMPARE(refused.status, 1);
    const std::map<QString, QJsonObject> rows = jsonByPort(refused.out);
    QVERIFY2(rows.count(device.path()) == 1, qPrintable(refused.out));
    QCOMPARE(rows.at(device.path()).value("verdict").toString(), QString("not opened"));
    QVERIFY2(rows.at(device.path()).value("reason").toString().contains("Another program is using the port"),
             qPrintable(refused.out));
    QCOMPARE(device.received(1, 200), QByteArray());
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
    Provision run({"--all", "--json", "--timeout", "1"}, directory_.path());
    const std::map<QString, QJsonObject> rows = jsonByPort(run.finish().out);
    for (const SimulatorProcess* device : {&first, &second}) {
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
    const LoadedRecords loaded = loadDeviceRecordsReported(database().string());
    QVERIFY(loaded.failed.empty());
    const QByteArray expected =
        QByteArray::fromStdString(configureLine(loaded.records, from.toStdString(), to.toStdString()).wire);

    PtyPair first;
    PtyPair second;
    Provision run(route + QStringList{"--db", QString::fromStdString(database().string()), first.path(), second.path()},
                  "/");
    for (PtyPair* device : {&first, &second}) {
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
    std::optional<Test::RawDatabase> holder;
    if (damage == "garbage") {
        std::ofstream(path, std::ios::trunc) << std::string(4096, 'x');
    } else if (damage == "locked") {
        holder.emplace(path.string());
        holder->exec("BEGIN EXCLUSIVE;");
    } else {
        Test::RawDatabase(path.string())
            .execWithText("UPDATE wifi_config SET password = ?;",
                          sealWithKey("Copper-Meadow-2207", "keychain", SecretKey::random()));
    }
    PtyPair device;
    SimulatorProcess simulator;
    Provision run({device.path(), simulator.path()}, directory.path());
    const Finished finished = run.finish();
    QCOMPARE(finished.status, 2);
    QCOMPARE(finished.out, QString());
    QVERIFY2(finished.err.contains("Configuration not sent: "), qPrintable(finished.err));
    QVERIFY2(finished.err.contains(reason), qPrintable(finished.err));
    QVERIFY2(!finished.err.contains("Copper-Meadow"), qPrintable(finished.err));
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
    Test::RawDatabase(path.string())
        .exec("ALTER TABLE wifi_config DROP COLUMN end_point; ALTER TABLE wifi_config DROP COLUMN port;"
              "PRAGMA user_version = 0; PRAGMA application_id = 0;");
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    const std::optional<std::string> before = Test::readFileBytes(path);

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
    QVERIFY(Test::readFileBytes(path) == before);
}

void ProvisionTest::usageErrorsSendNothing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("problem");
    QTest::newRow("Ethernet both ways") << QStringList{"--from", "ETHERNET", "--to", "ETHERNET"}
                                        << "Ethernet cannot be both the source and the destination";
    QTest::newRow("unknown destination") << QStringList{"--to", "SERIAL"} << "--to takes WIFI, LORA or ETHERNET";
    QTest::newRow("no time") << QStringList{"--timeout", "0"} << "--timeout takes a number of seconds above 0";
    QTest::newRow("not a number") << QStringList{"--timeout", "soon"} << "--timeout takes a number";
    QTest::newRow("unknown option") << QStringList{"--fast"} << "unknown option --fast";
    QTest::newRow("no settings file") << QStringList{"--db", "absent.db"} << "no settings database at absent.db";
}

void ProvisionTest::usageErrorsSendNothing()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, problem);
    PtyPair device;
    Provision run(arguments + QStringList{device.path()}, directory_.path());
    const Finished finished = run.finish();
    QCOMPARE(finished.status, 2);
    QCOMPARE(finished.out, QString());
    QVERIFY2(finished.err.contains(problem), qPrintable(finished.err));
    QCOMPARE(device.received(1, 200), QByteArray());
    QVERIFY(!std::filesystem::exists(directory_.path() / "absent.db"));
}

}  // namespace Kelvaron

QTEST_GUILESS_MAIN(Kelvaron::ProvisionTest)
#include "provision_test.moc"
