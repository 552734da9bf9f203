// SPDX-License-Identifier: MIT
// A plan as spreadsheets export it, the faults that stop a run, the values a
// page only warns about, and the results log's records, whole and masked.
#include "provision/append_file.h"
#include "provision/plan_file.h"
#include "provision/result_log.h"
#include "support/temp_dir.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>

namespace Kelvaron::Provision {
namespace {

// Two names of one device: the test's stand-in for the system's links.
QString resolve(const QString& port) { return port == "/dev/serial/by-id/usb-FTDI_A1" ? "/dev/ttyUSB0" : port; }

// The fixed name plan.csv is what the expected faults and warnings below begin with. The resolver
// goes in as an argument, so two names of one device can be told apart or matched without any
// device present.
PlanReading read(const QByteArray& text) { return readPlan(text.toStdString(), "plan.csv", resolve); }

}  // namespace

// Qt Test runs a slot once for each row of the slot with the same name and _data. All but
// appendedRecordsStayWhole work on text in memory.
class PlanFileTest : public QObject {
    Q_OBJECT

private slots:
    void spreadsheetExports_data();
    void spreadsheetExports();
    void faultsStopTheRun_data();
    void faultsStopTheRun();
    void warningsNameTheirRow();
    void valuesReplaceTheStoredOnes();
    void logRecordMasksThePasscode();
    void appendedRecordsStayWhole();
};

// Each text holds exactly two devices, North or its variant first and South second, because
// spreadsheetExports checks for two rows numbered 2 and 3 whatever the line ends are.
void PlanFileTest::spreadsheetExports_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("ssid");  // the first device's
    QTest::newRow("LF") << QByteArray("port,wifi_config.ssid\n/dev/ttyUSB0,North\n/dev/ttyUSB1,South\n") << "North";
    // A byte order mark left in place would become part of the first heading, and the South row
    // must count although no line end closes it.
    QTest::newRow("CRLF, BOM, no last line end")
        << QByteArray("\xEF\xBB\xBFport,wifi_config.ssid\r\n/dev/ttyUSB0,North\r\n/dev/ttyUSB1,South") << "North";
    // Inside quotes a comma is text and a doubled quote stands for one, so the field reads as Hall
    // "B", east and the row still has two fields.
    QTest::newRow("quoted comma and quote")
        << QByteArray("port,wifi_config.ssid\r\n\"/dev/ttyUSB0\",\"Hall \"\"B\"\", east\"\r\n/dev/ttyUSB1,South\r\n")
        << "Hall \"B\", east";
    // The line end inside the quotes belongs to the value. South then begins on the fourth line of
    // the text but is still expected as row 3, so rows are counted by record and not by line.
    QTest::newRow("quoted line end") << QByteArray(
        "port,wifi_config.ssid\r\n/dev/ttyUSB0,\"two\r\nlines\"\r\n/dev/ttyUSB1,South\r\n")
                                     << "two\r\nlines";
    // An empty field is a value of a text column, and the blank last line must not become a third
    // row with a field missing.
    QTest::newRow("empty value, blank line at the end")
        << QByteArray("port,wifi_config.ssid\n/dev/ttyUSB0,\n/dev/ttyUSB1,South\n\n") << "";
    QTest::newRow("UTF-8") << QByteArray("port,wifi_config.ssid\n/dev/ttyUSB0,Caf\xC3\xA9\n/dev/ttyUSB1,South\n")
                           << QString::fromUtf8("Caf\xC3\xA9");
}

void PlanFileTest::spreadsheetExports()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, ssid);
    const PlanReading reading = read(text);
    QVERIFY2(reading.problem.empty(), reading.problem.c_str());
    QCOMPARE(reading.plan.rows.size(), std::size_t{2});
    QCOMPARE(reading.plan.rows[0].port, QString("/dev/ttyUSB0"));
    // The header counts as row 1, as a spreadsheet numbers it, so the first device is row 2.
    QCOMPARE(reading.plan.rows[0].row, 2);
    QCOMPARE(reading.plan.rows[1].row, 3);
    // Starting from newly made records, the network name found here can only have come from the
    // plan.
    const DeviceRecords records = recordsFor({}, reading.plan, reading.plan.rows[0]);
    QCOMPARE(QString::fromStdString(records.wifi.ssid), ssid);
}

// The expected problem is a piece of the message, looked for with contains. Some rows give the
// whole place, file, row and column letter, and others only the complaint itself.
void PlanFileTest::faultsStopTheRun_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("problem");
    QTest::newRow("no such table") << QByteArray("port,wlan_config.ssid\nA,x\n")
                                   << "plan.csv row 1, column B: \"wlan_config.ssid\" is no column of the settings";
    QTest::newRow("no such column") << QByteArray("port,wifi_config.ssid,wifi_config.channel\nA,x,1\n")
                                    << "row 1, column C: \"wifi_config.channel\" is no column";
    QTest::newRow("the window's name, not the table's") << QByteArray("port,ethernet_out_config.ip_address\nA,x\n")
                                                        << "\"ethernet_out_config.ip_address\" is no column";
    QTest::newRow("no table") << QByteArray("port,ssid\nA,x\n") << "\"ssid\" is no column";
    QTest::newRow("a column twice") << QByteArray("port,wifi_config.ssid,wifi_config.ssid\nA,x,y\n")
                                    << "row 1, column C (wifi_config.ssid): the column is named twice";
    // Device A's row is whole and only B's, row 3, is short. The run must still stop, and
    // faultsStopTheRun expects no rows at all, A's included.
    QTest::newRow("a field too few") << QByteArray("port,wifi_config.ssid,wifi_config.port\nA,x,1\nB,y\n")
                                     << "plan.csv row 3: 2 fields where the header has 3";
    QTest::newRow("a field too many") << QByteArray("port,wifi_config.ssid\nA,x,1\n")
                                      << "plan.csv row 2: 3 fields where the header has 2";
    QTest::newRow("a port twice") << QByteArray("port,wifi_config.ssid\nA,x\nB,y\nA,z\n")
                                  << "plan.csv row 4, column A (port): A is the device of row 2 already";
    // The two names differ as text, but resolve turns the second into /dev/ttyUSB0, which row 2
    // has already. The message quotes the name as the plan writes it, not the resolved one.
    QTest::newRow("one device under two names")
        << QByteArray("port,wifi_config.ssid\n/dev/ttyUSB0,x\n/dev/serial/by-id/usb-FTDI_A1,y\n")
        << "row 3, column A (port): /dev/serial/by-id/usb-FTDI_A1 is the device of row 2 already";
    // The first column is headed device here, and the fault repeats that heading. A's row is
    // complete, so the first fault is the empty port in row 3.
    QTest::newRow("no port") << QByteArray("device,wifi_config.ssid\nA,x\n,y\n")
                             << "plan.csv row 3, column A (device): no port named";
    // A reader that stops at the first letter would take 80 from this field. The whole field has
    // to be a number.
    QTest::newRow("letters after a port's digits")
        << QByteArray("port,ethernet_in_config.port\nA,502\nB,80abc\n")
        << "plan.csv row 3, column B (ethernet_in_config.port): \"80abc\" is not a whole number";
    QTest::newRow("an exponent") << QByteArray("port,lora_config.tx_power\nA,1e3\n") << "\"1e3\" is not a whole number";
    QTest::newRow("a fraction") << QByteArray("port,serial_config.baud_rate\nA,9600.5\n")
                                << "\"9600.5\" is not a whole number";
    // 4294967296 is 2 to the power of 32. Cut down to 32 bits it would turn into 0 without a word,
    // so it has to be refused.
    QTest::newRow("beyond 32 bits") << QByteArray("port,wifi_config.port\nA,4294967296\n")
                                    << "\"4294967296\" is not a whole number";
    // An empty field is fine for text but not for a number, where it is a fault and not a 0.
    QTest::newRow("an empty number") << QByteArray("port,wifi_config.port\nA,\n") << "\"\" is not a whole number";
    QTest::newRow("not a switch") << QByteArray("port,wifi_config.dhcp_enabled\nA,maybe\n")
                                  << "(wifi_config.dhcp_enabled): \"maybe\" is not a switch's value";
    QTest::newRow("an open quote") << QByteArray("port,wifi_config.ssid\nA,\"North\n")
                                   << "plan.csv row 2: a quoted field has no closing quote";
    // A header alone is a fault of its own, told apart from the next row, where nothing is left
    // once the byte order mark is gone.
    QTest::newRow("no device") << QByteArray("port,wifi_config.ssid\r\n") << "has no row of a device";
    QTest::newRow("nothing") << QByteArray("\xEF\xBB\xBF") << "plan.csv is empty";
}

void PlanFileTest::faultsStopTheRun()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, problem);
    const PlanReading reading = read(text);
    QVERIFY2(QString::fromStdString(reading.problem).contains(problem), reading.problem.c_str());
    // A plan with a fault hands back no rows, not even the good ones before it, so a caller cannot
    // send part of it.
    QVERIFY(reading.plan.rows.empty());
}

void PlanFileTest::warningsNameTheirRow()
{
    // Sent as they are, as the pages send them; the passcode is never quoted.
    const PlanReading reading = read("port,ethernet_in_config.ip_address,ethernet_in_config.port,wifi_config.password\n"
                                     "A,10.0.0.5,502,Copper-Meadow-2207\n"
                                     "B,fe80::1,70000,short\n");
    QVERIFY2(reading.problem.empty(), reading.problem.c_str());
    // Row 2 stays within each check: an IPv4 address, port 502, and a passcode of 18 characters
    // where 8 to 63 are allowed.
    QVERIFY(reading.plan.rows[0].warnings.empty());
    const std::vector<std::string>& warnings = reading.plan.rows[1].warnings;
    // Each of B's three values draws one warning, in column order: an IPv6 address, a port above
    // 65535 and a passcode of 5 characters.
    QCOMPARE(warnings.size(), std::size_t{3});
    QVERIFY2(warnings[0].starts_with("plan.csv row 3, column B (ethernet_in_config.ip_address): Not an IPv4 address"),
             warnings[0].c_str());
    QVERIFY2(warnings[1].starts_with("plan.csv row 3, column C (ethernet_in_config.port): Port 70000 is outside"),
             warnings[1].c_str());
    QVERIFY2(warnings[2].starts_with("plan.csv row 3, column D (wifi_config.password): A WPA passcode has 8 to 63"),
             warnings[2].c_str());
    // The passcode itself is the word short, so finding that word in the warning would mean it was
    // quoted.
    QVERIFY(warnings[2].find("short") == std::string::npos);
    // A warning changes nothing in the value: the address, 70000 and the passcode reach the
    // records as written.
    const DeviceRecords records = recordsFor({}, reading.plan, reading.plan.rows[1]);
    QCOMPARE(records.ethernetIn.ip_address, std::string("fe80::1"));
    QCOMPARE(records.ethernetIn.port, 70000);
    QCOMPARE(records.wifi.password, std::string("short"));
}

void PlanFileTest::valuesReplaceTheStoredOnes()
{
    DeviceRecords stored;
    stored.wifi.ssid = "Stored";
    stored.wifi.password = "Stored-Passcode";
    stored.wifi.dhcp_enabled = true;
    stored.ethernetOut.end_point = "collector.example";
    stored.serial.baud_rate = 9600;
    // The plan names six columns and leaves the stored network name, passcode and end point alone.
    // Blanks around 502 are dropped for a number while those around the address stay, and switches
    // are read in either case, TRUE as on and false as off.
    const PlanReading reading =
        read("port,ethernet_config.ip_address,ethernet_config.dhcp_enabled,wifi_config.dhcp_enabled,"
             "serial_config.baud_rate,lora_config.channel,ethernet_in_config.port\n"
             "A, 10.1.0.7 ,TRUE,false,-115200,007, 502 \n");
    QVERIFY2(reading.problem.empty(), reading.problem.c_str());
    DeviceRecords expected = stored;
    expected.ethernetOut.ip_address = " 10.1.0.7 ";  // as a box keeps it
    expected.ethernetOut.dhcp_enabled = true;
    expected.wifi.dhcp_enabled = false;
    expected.serial.baud_rate = -115200;
    expected.lora.channel = "007";  // text, never read as a number
    expected.ethernetIn.port = 502;
    // Comparing whole records also proves that the fields no column names kept their stored
    // values.
    QCOMPARE(recordsFor(stored, reading.plan, reading.plan.rows[0]), expected);
}

void PlanFileTest::logRecordMasksThePasscode()
{
    LogSubject subject;
    subject.port = "/dev/serial/by-id/usb-FTDI_A1";
    subject.resolvedPort = "/dev/ttyUSB0";
    subject.device = {"A1B2C3", "0403", "6001", "FTDI", "FT232R USB UART"};
    subject.from = "RS232";
    subject.to = "WIFI";
    subject.planRow = 4;
    // The passcode in values and in sent is masked before it gets here. What logRecord has to mask
    // itself is the device's reply, with the help of subject.passcode below.
    subject.values = {{"wifi_config.ssid", Json::Value("North")}, {"wifi_config.password", Json::Value("********")}};
    subject.sent =
        Json::Value(Json::Value::Object{{"wifi", Json::Value(Json::Value::Object{{"password", "********"}})}});
    subject.passcode = "Copper-Meadow-2207";
    // The device's line quotes the passcode, as a refusal may. The time of 0.0125 seconds is
    // chosen to show the rounding to three places, which gives 0.013 in the record.
    const PortResult result{subject.port, PortVerdict::Refusal, "ERROR bad passcode Copper-Meadow-2207", {}, 0.0125};
    const std::string record = logRecord(subject, result, QDateTime({2027, 1, 3}, {22, 5, 7, 42}, Qt::UTC));
    QVERIFY(record.ends_with("}\n"));
    // One line feed, at the end: a record is one line, or a reader going line by line would see
    // pieces.
    QCOMPARE(std::count(record.begin(), record.end(), '\n'), 1);
    QVERIFY2(record.find("Copper") == std::string::npos, record.c_str());
    QJsonParseError error{};
    const QJsonObject object = QJsonDocument::fromJson(QByteArray::fromStdString(record), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(object.value("time").toString(), QString("2027-01-03T22:05:07.042Z"));
    QCOMPARE(object.value("port").toString(), subject.port);
    QCOMPARE(object.value("resolved_port").toString(), QString("/dev/ttyUSB0"));
    QCOMPARE(object.value("device").toObject().value("serial_number").toString(), QString("A1B2C3"));
    QCOMPARE(object.value("device").toObject().value("vendor_id").toString(), QString("0403"));
    QCOMPARE(object.value("plan_row").toInt(), 4);
    QCOMPARE(object.value("values").toObject().value("wifi_config.ssid").toString(), QString("North"));
    QCOMPARE(object.value("verdict").toString(), QString("refused"));
    QCOMPARE(object.value("line").toString(), QString("ERROR bad passcode ********"));
    QCOMPARE(object.value("seconds").toDouble(), 0.013);
}

void PlanFileTest::appendedRecordsStayWhole()
{
    // Processes appending at once, each record in one write: every line is
    // one record, none cut or mixed.
    Test::TemporaryDirectory directory("kelvaron-log");
    const std::string path = (directory.path() / "log.jsonl").string();
    constexpr int writers = 8;
    constexpr int records = 500;
    std::vector<pid_t> children;
    for (int w = 0; w < writers; ++w) {
        const pid_t child = ::fork();
        // The child leaves through _exit on each path, so it never returns into the test and never
        // runs the destructor that would remove the directory the others still write in.
        if (child == 0) {
            std::string problem;
            // Opened after the fork, so each writer has a file of its own, as separate runs of the
            // program would. If it cannot be opened the loop is skipped and the child ends with 1.
            std::unique_ptr<AppendFile> file = openAppendFile(path, problem);
            for (int r = 0; file && r < records; ++r) {
                // The padding is 100 plus 37 times r modulo 5000, since the product is taken
                // first: 100 characters for r = 0, 5095 for r = 135, 132 for r = 136. Records of
                // changing length make a cut or mixed one easier to catch.
                const std::string record = "{\"writer\": " + std::to_string(w) + ", \"pad\": \""
                                           + std::string(static_cast<std::size_t>(100 + 37 * r % 5000), 'x') + "\"}\n";
                if (!file->append(record, problem))
                    ::_exit(1);
            }
            ::_exit(file ? 0 : 1);
        }
        children.push_back(child);
    }
    // All children are waited for before the log is read, and a failed open or append shows here
    // as a status other than 0.
    for (const pid_t child : children) {
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::ifstream file(path);
    std::map<int, int> perWriter;
    for (std::string line; std::getline(file, line);) {
        const QJsonObject object = QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
        // A line mixed from two records does not parse, which leaves an empty object without a
        // writer.
        QVERIFY2(object.contains("writer"), line.substr(0, 80).c_str());
        ++perWriter[object.value("writer").toInt()];
    }
    // All 8 writers with 500 records each also shows that none was lost or overwritten.
    QCOMPARE(perWriter.size(), std::size_t{writers});
    for (const auto& [writer, count] : perWriter)
        QCOMPARE(count, records);
}

}  // namespace Kelvaron::Provision

QTEST_GUILESS_MAIN(Kelvaron::Provision::PlanFileTest)
#include "plan_file_test.moc"
