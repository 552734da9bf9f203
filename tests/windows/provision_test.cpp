// SPDX-License-Identifier: MIT
// kelvaron-provision for Windows as a script runs it under Wine: device
// simulators on COM ports (run-with-simulators.sh maps them), settings saved
// as the Windows window saves them, the Wi-Fi passphrase sealed with the
// user's data protection. The table on standard output and the exit status.
#include "store/dpapi_key_source.h"
#include "store/key_source.h"
#include "store/settings_store.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Kelvaron;

namespace {

struct Finished {
    int status = -1;
    QStringList lines;  // standard output's, without their CR LF
    QString err;
};

Finished provision(const QStringList& arguments, const QString& workingFolder = {})
{
    QProcess process;
    process.setWorkingDirectory(workingFolder);
    process.start(QString::fromUtf8(KELVARON_PROVISION), arguments);
    if (!process.waitForStarted() || !process.waitForFinished(60000))
        qFatal("kelvaron-provision did not run");
    QStringList lines;
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
        lines << line.trimmed();
    return {process.exitCode(), lines, QString::fromUtf8(process.readAllStandardError())};
}

// The table row of `port`: its words.
QStringList rowOf(const Finished& finished, const QString& port)
{
    for (const QString& line : finished.lines)
        if (line.startsWith(port + ' '))
            return line.split(' ', Qt::SkipEmptyParts);
    return {};
}

}  // namespace

class WindowsProvisionTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void devicesSaveIt();
    void silentDevice();
    void planWithLog();
    void planNamingOnePortTwice();
    void unicodePaths_data();
    void unicodePaths();

private:
    QString database() const { return QDir(directory_.path()).filePath("settings.db"); }
    static void saveSettings(const QString& database);

    QTemporaryDir directory_;
    QStringList saving_ = qEnvironmentVariable("KELVARON_TEST_SAVING_PORTS").split(',', Qt::SkipEmptyParts);
    QString silent_ = qEnvironmentVariable("KELVARON_TEST_SILENT_PORT");
};

void WindowsProvisionTest::initTestCase()
{
    if (saving_.size() < 2 || silent_.isEmpty())
        QSKIP("no COM ports with device simulators (KELVARON_TEST_SAVING_PORTS, KELVARON_TEST_SILENT_PORT)");
    installKeySource(makeDpapiKeySource());
    saveSettings(database());
}

void WindowsProvisionTest::saveSettings(const QString& database)
{
    WiFiConfig wifi;
    wifi.ssid = "Site-North";
    wifi.password = "Copper-Meadow-2207";
    wifi.dhcp_enabled = true;
    wifi.end_point = "collector.example";
    wifi.port = 1883;
    SerialConfig serial{9600, 8, "NONE", 1};
    const std::string path = QDir::toNativeSeparators(database).toStdString();
    QVERIFY(saveWiFiConfig(path, wifi));
    QVERIFY(saveSerialConfig(path, serial));
}

// Two devices answer SAVED: a row each, the summary, exit status 0. The
// passphrase opened (else nothing is sent and the status is 2) and is
// nowhere in what the program says.
void WindowsProvisionTest::devicesSaveIt()
{
    const Finished finished = provision({"--db", database(), saving_[0], saving_[1]});
    QCOMPARE(finished.status, 0);
    QCOMPARE(finished.lines.size(), 4);  // the header, a row per port, the summary
    QVERIFY2(finished.lines.first().startsWith("PORT "), qPrintable(finished.lines.first()));
    for (const QString& port : {saving_[0], saving_[1]}) {
        const QStringList row = rowOf(finished, port);
        QCOMPARE(row.value(1), QString("success"));
        QCOMPARE(row.value(3), QString("SAVED"));
    }
    QCOMPARE(finished.lines.last(), QString("2 ports: 2 succeeded, 0 failed"));
    QVERIFY2(!finished.err.contains("Copper-Meadow"), qPrintable(finished.err));
}

// One device never answers: its row says so, standard error says why, and
// the exit status is 1.
void WindowsProvisionTest::silentDevice()
{
    const Finished finished = provision({"--db", database(), "--timeout", "1", saving_[0], silent_});
    QCOMPARE(finished.status, 1);
    QCOMPARE(rowOf(finished, saving_[0]).value(1), QString("success"));
    const QStringList row = rowOf(finished, silent_);
    QCOMPARE(row.mid(1, 2), QStringList({"no", "answer"}));
    QCOMPARE(finished.lines.last(), QString("2 ports: 1 succeeded, 1 failed"));
    QVERIFY2(finished.err.contains(silent_ + ": no answer within 1 s of the last byte"), qPrintable(finished.err));
}

// A plan of the two saving devices, a COM name in small letters among them,
// run twice into one log: every record whole, the FILE_APPEND_DATA writes
// of the second run after the first's.
void WindowsProvisionTest::planWithLog()
{
    const QString plan = QDir(directory_.path()).filePath("plan.csv");
    {
        QFile file(plan);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("\xEF\xBB\xBFport,ethernet_in_config.ip_address,wifi_config.ssid\r\n");
        file.write((saving_[0].toLower() + ",10.9.0.1,\"Bay 1, north\"\r\n").toUtf8());
        file.write((saving_[1] + ",10.9.0.2,Bay 2\r\n").toUtf8());
    }
    const QString log = QDir(directory_.path()).filePath("results.jsonl");
    for (int run = 0; run < 2; ++run) {
        const Finished finished = provision({"--db", database(), "--plan", plan, "--log", log});
        QCOMPARE(finished.status, 0);
        QCOMPARE(finished.lines.last(), QString("2 ports: 2 succeeded, 0 failed"));
    }
    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(!text.contains("Copper-Meadow"));
    const QList<QByteArray> lines = text.split('\n');
    QCOMPARE(lines.size(), 5);  // four records and the empty piece after the last line end
    for (int i = 0; i < 4; ++i) {
        const QJsonObject record = QJsonDocument::fromJson(lines[i]).object();
        const bool first = record.value("resolved_port").toString() == saving_[0].toUpper();
        QVERIFY2(first || record.value("resolved_port").toString() == saving_[1], lines[i].constData());
        QCOMPARE(record.value("values").toObject().value("ethernet_in_config.ip_address").toString(),
                 QString(first ? "10.9.0.1" : "10.9.0.2"));
        QCOMPARE(record.value("sent").toObject().value("wifi").toObject().value("ssid").toString(),
                 QString(first ? "Bay 1, north" : "Bay 2"));
        QCOMPARE(record.value("verdict").toString(), QString("success"));
    }
}

// COM7 and com7 are one device: a usage error, nothing sent.
void WindowsProvisionTest::planNamingOnePortTwice()
{
    const QString plan = QDir(directory_.path()).filePath("twice.csv");
    {
        QFile file(plan);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(("port,wifi_config.ssid\r\n" + saving_[0] + ",A\r\n" + saving_[0].toLower() + ",B\r\n").toUtf8());
    }
    const Finished finished = provision({"--db", database(), "--plan", plan});
    QCOMPARE(finished.status, 2);
    QVERIFY(finished.lines.isEmpty());
    QVERIFY2(
        finished.err.contains("row 3, column A (port): " + saving_[0].toLower() + " is the device of row 2 already"),
        qPrintable(finished.err));
}

// A folder with letters outside any legacy code page, as a technician's
// profile folder may have: the path given to --db and the working folder the
// program is started in both reach the settings, and the output is plain
// lines (a pipe: no escape codes).
void WindowsProvisionTest::unicodePaths_data()
{
    QTest::addColumn<bool>("relative");
    QTest::newRow("--db absolute") << false;
    QTest::newRow("--db in the working folder") << true;
}

void WindowsProvisionTest::unicodePaths()
{
    QFETCH(bool, relative);
    const QString folder = QDir(directory_.path()).filePath(QString::fromUtf8("Tëst 配置"));
    QVERIFY(QDir().mkpath(folder));
    const QString database = QDir(folder).filePath("settings.db");
    saveSettings(database);
    const QString db = relative ? QString("settings.db") : QDir::toNativeSeparators(database);
    const Finished finished = provision({"--db", db, saving_[0]}, relative ? folder : QString());
    QVERIFY2(finished.status == 0, qPrintable(finished.err));
    QCOMPARE(rowOf(finished, saving_[0]).value(3), QString("SAVED"));
    QVERIFY2(!finished.lines.join('\n').contains('\033'), qPrintable(finished.lines.join('\n')));
}

QTEST_GUILESS_MAIN(WindowsProvisionTest)
#include "provision_test.moc"
