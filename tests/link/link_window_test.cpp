// SPDX-License-Identifier: MIT
// The serial link of the real window, end to end: real pseudo-terminals as
// ports, a scripted device or the device simulator on the far side, a real
// settings.db in a temporary working directory.
#include "core/configure_command.h"
#include "document/device_config.h"
#include "link/device_link.h"
#include "link/link_window.h"
#include "link/pty_pair.h"
#include "link/worked_example.h"
#include "store/busy_wait.h"
#include "store/key_source.h"
#include "store/passphrase_seal.h"
#include "support/raw_database.h"
#include "support/reply_lines.h"
#include "support/std_capture.h"
#include "tools/simulator_process.h"
#include "ui/controls/drop_down_list.h"
#include "ui/window/port_status.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <fstream>
#include <optional>

using namespace Kelvaron;
using namespace Kelvaron::LinkTest;
using namespace Kelvaron::Test;

namespace {

QByteArray workedExample() { return Kelvaron::LinkTest::workedExampleDocument(); }

QByteArray withPassword(QByteArray document, const QByteArray& password)
{
    return document.replace("\"password\": \"\"", "\"password\": \"" + password + "\"");
}

// What another program or another computer did to settings.db before CONFIGURE.
enum class Damage { LockedPastTheWait, NotADatabase, CopiedFromAnotherComputer, TableOfAnotherShape };

// Does the damage; a lock is held for as long as the object lives.
class Damaged {
public:
    explicit Damaged(Damage damage)
    {
        switch (damage) {
        case Damage::LockedPastTheWait:
            holder_.emplace("settings.db");
            holder_->exec("BEGIN EXCLUSIVE; CREATE TABLE other_program (x);");
            break;
        case Damage::NotADatabase:
            std::ofstream("settings.db", std::ios::binary | std::ios::trunc) << std::string(4096, 'k');
            break;
        case Damage::CopiedFromAnotherComputer:
            // The passphrase was sealed with a key this computer does not have.
            RawDatabase("settings.db")
                .execWithText("UPDATE wifi_config SET password = ?;",
                              sealWithKey("secret", "file", SecretKey::random()));
            break;
        case Damage::TableOfAnotherShape:
            RawDatabase("settings.db").exec("DROP TABLE serial_config; CREATE TABLE serial_config (x);");
            break;
        }
    }

private:
    std::optional<RawDatabase> holder_;
};

QColor textColour(const QLabel& label) { return label.palette().color(QPalette::WindowText); }

QByteArray sentLog(const QByteArray& document)
{
    return "--------------------SENT--------------" + document + "\n---------------------END----------------\n";
}

}  // namespace

// A keychain slow to answer: each prepare waits in `waiting` until the test
// calls it. Its key is never asked for: the stored values are the key
// file's.
class HeldKeySource final : public KeySource {
public:
    explicit HeldKeySource(std::vector<std::function<void()>>& waiting) : waiting_(waiting) { }
    std::string_view tag() const override { return "held"; }
    KeyResult key(KeyUse) override { return {std::nullopt, "held"}; }
    bool mayWait() const override { return true; }
    void prepare(KeyUse, const std::function<void()>& answered) override { waiting_.push_back(answered); }

    // Installed while it lives.
    struct Installed {
        explicit Installed(std::vector<std::function<void()>>& waiting)
        {
            installKeySource(std::make_unique<HeldKeySource>(waiting));
        }
        ~Installed() { installKeySource(nullptr); }
        Installed(const Installed&) = delete;
        Installed& operator=(const Installed&) = delete;
    };

private:
    std::vector<std::function<void()>>& waiting_;
};

class LinkWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void listedOnceAfterTheFirstFrame();
    void failedWithoutPort();
    void noticeEndsWithANewStatus();
    void selectingAPort();
    void portHeldByAnotherOpener();
    void refreshWhileConnected();
    void sendsTheDocumentOnce();
    void refusesRecordsThatWereNotRead_data();
    void refusesRecordsThatWereNotRead();
    void refusalWithoutPort();
    void absentRecordsSendDefaults_data();
    void absentRecordsSendDefaults();
    void sendsNonAsciiAsEscapes();
    void pressWhileTheStoreGetsReady();
    void replies_data();
    void replies();
    void everyReplyLineJudgedAsProvisionDoes();
    void echoIsShownMaskedNeverJudged_data();
    void echoIsShownMaskedNeverJudged();
    void silentDevice();
    void waitingUntilTheVerdict();
    void keysOpenOnlyThePortRestedOn();
    void configureDuringThePauseUsesThePortShown_data();
    void configureDuringThePauseUsesThePortShown();
    void debugPageMarksPortsOpenedAndLost();
    void closedListNamesTheChosenPort();
    void partialLineWaits();
    void burstAppearsAtOnce();
    void repliesWhileAnotherPageIsShown();
    void peerVanishesDuringRead();
    void peerVanishesDuringWrite();
    void reportClosesWithItsOneButton();
    void technicianRoad();
};

// The first frame does not wait for the port listing: the window is painted
// first, then the ports are listed once; later frames list nothing.
void LinkWindowTest::listedOnceAfterTheFirstFrame()
{
    class PaintCounter : public QObject {
    public:
        using QObject::QObject;
        int paints = 0;

    protected:
        bool eventFilter(QObject*, QEvent* event) override
        {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    };
    Test::TemporaryWorkingDirectory dir;
    FakePortEvents events;
    design window;
    window.setPortEventSource(events.source());
    PaintCounter counter;
    window.installEventFilter(&counter);
    QList<int> paintsAtListing;
    window.setPortLister([&] {
        paintsAtListing << counter.paints;
        return QStringList{"/dev/kelvaron-listed"};
    });
    window.show();
    QTRY_COMPARE(paintsAtListing.size(), 1);
    QVERIFY(paintsAtListing.front() > 0);
    QCOMPARE(window.findChild<QComboBox*>("comports")->count(), 1);
    window.repaint();
    QTest::qWait(20);
    QCOMPARE(paintsAtListing.size(), 1);
}

// Without a port every press writes FAILED! with no line break; the database
// is read all the same, its load failures reported once per press. Beside the
// port list a red NO PORT SELECTED shows for two seconds from the last press,
// then the status it replaced.
void LinkWindowTest::failedWithoutPort()
{
    PtyPair listed;
    LinkWindow w({listed.path()});
    QCOMPARE(w.listings, 1);
    QCOMPARE(w.comports->count(), 1);
    QCOMPARE(w.comports->currentIndex(), -1);
    QVERIFY(!w.conStatus->isVisible());
    QCOMPARE(w.connectedL->text(), "NOT CONNECTED");
    const QColor statusGrey = textColour(*w.connectedL);
    QElapsedTimer sinceFirst;
    const Output output = outputOf([&] {
        w.pressConfigure();
        sinceFirst.start();  // the first press's notice began before this
        QTest::qWait(1500);
        w.pressConfigure();
    });
    QCOMPARE(output.out, "FAILED!FAILED!");
    QCOMPARE(output.err.count("RS232 config failed\n"), 2);
    QCOMPARE(output.err.count("Ethernet config failed\n"), 4);
    QCOMPARE(listed.received(1, 100), QByteArray());
    QCOMPARE(w.connectedL->text(), "NO PORT SELECTED");
    QVERIFY(w.connectedL->toolTip().endsWith("then press CONFIGURE again."));
    QCOMPARE(textColour(*w.connectedL), QColor(255, 0, 0));
    QVERIFY(w.connectedL->width() >= w.connectedL->sizeHint().width());
    QVERIFY(!w.conStatus->isVisible());
    // Past two seconds from the first press, by the clock, with 1.3 s left of
    // the second press's two seconds: the second press keeps the notice.
    QTest::qWait(static_cast<int>(std::max<qint64>(0, 2200 - sinceFirst.elapsed())));
    QCOMPARE(w.connectedL->text(), "NO PORT SELECTED");
    QTRY_COMPARE_WITH_TIMEOUT(w.connectedL->text(), "NOT CONNECTED", 10000);
    QCOMPARE(textColour(*w.connectedL), statusGrey);
}

// A port selected while the notice shows: its status stays, in the usual
// colour, when the notice's time is up.
void LinkWindowTest::noticeEndsWithANewStatus()
{
    PtyPair device;
    LinkWindow w({device.path()});
    const QColor statusGrey = textColour(*w.connectedL);
    QCOMPARE(outputOf([&] { w.pressConfigure(); }).out, "FAILED!");
    QCOMPARE(w.connectedL->text(), "NO PORT SELECTED");
    w.select(device.path());
    QVERIFY(w.connected());
    QCOMPARE(textColour(*w.connectedL), statusGrey);
    // What must not happen cannot flake: a slow run only waits longer.
    QTest::qWait(noPortNoticeMs + 200);
    QVERIFY(w.connected());
}

void LinkWindowTest::selectingAPort()
{
    PtyPair a, b;
    LinkWindow w({a.path(), b.path()});
    w.select(a.path());
    QVERIFY(w.connected());
    QVERIFY(w.conStatus->toolTip().isEmpty());
    w.select(b.path());
    QVERIFY(w.connected());
    QSerialPort other(a.path());
    QVERIFY2(other.open(QIODevice::ReadWrite), "the first port was not closed");
}

// Another opener holds the second port: red dot, NOT CONNECTED, and the first
// port has been closed nevertheless.
void LinkWindowTest::portHeldByAnotherOpener()
{
    PtyPair a, held;
    QSerialPort holder(held.path());
    QVERIFY(holder.open(QIODevice::ReadWrite));
    LinkWindow w({a.path(), held.path(), "/dev/kelvaron-no-such-port"});
    w.select(a.path());
    QVERIFY(w.connected());
    w.select(held.path());
    QVERIFY(w.failed());
    QVERIFY2(w.conStatus->toolTip().contains("Another program is using the port"), qPrintable(w.conStatus->toolTip()));
    QSerialPort other(a.path());
    QVERIFY2(other.open(QIODevice::ReadWrite), "the first port was not closed");
    other.close();

    w.select("/dev/kelvaron-no-such-port");
    QVERIFY(w.failed());
    QVERIFY(w.conStatus->toolTip().startsWith("Cannot open /dev/kelvaron-no-such-port: "));
    w.select(a.path());
    QVERIFY(w.connected());
    QVERIFY(w.conStatus->toolTip().isEmpty());
}

// Refresh closes the port, hides the dot and lists again with nothing
// selected; CONFIGURE fails until a port is selected again, and the same
// name can be selected again.
void LinkWindowTest::refreshWhileConnected()
{
    PtyPair a, b;
    LinkWindow w({a.path()});
    w.select(a.path());
    QVERIFY(w.connected());
    w.setPorts({b.path(), a.path()});
    w.reloadPorts->click();
    QCOMPARE(w.listings, 2);
    QCOMPARE(w.connectedL->text(), "NOT CONNECTED");
    QVERIFY(!w.conStatus->isVisible());
    QCOMPARE(w.comports->count(), 2);
    QCOMPARE(w.comports->itemText(0), b.path());
    QCOMPARE(w.comports->currentIndex(), -1);
    {
        QSerialPort other(a.path());
        QVERIFY2(other.open(QIODevice::ReadWrite), "refresh did not close the port");
    }
    QCOMPARE(outputOf([&] { w.pressConfigure(); }).out, "FAILED!");
    QCOMPARE(a.received(1, 100), QByteArray());
    w.select(a.path());
    QVERIFY(w.connected());
}

// The worked example on the wire: the document and one line feed, no
// carriage return, written once; the SENT log masks the passphrase.
void LinkWindowTest::sendsTheDocumentOnce()
{
    PtyPair device;
    LinkWindow w({device.path()});
    storeWorkedExample("Workshop", "pass \"word\" \\ 1");
    w.select(device.path());
    const Output output = outputOf([&] { w.pressConfigure(); });
    const QByteArray document = withPassword(workedExample(), R"(pass \"word\" \\ 1)");
    QCOMPARE(device.received(document.size() + 1), document + "\n");
    QCOMPARE(device.received(1, 200), QByteArray());
    QCOMPARE(output.out, sentLog(withPassword(workedExample(), "********")));
    QCOMPARE(output.err, QByteArray());
}

void LinkWindowTest::initTestCase() { setBusyWait(std::chrono::milliseconds(100)); }

void LinkWindowTest::refusesRecordsThatWereNotRead_data()
{
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<QByteArray>("notSent");
    QTest::addColumn<QString>("reason");
    const QByteArray all = "Configuration not sent: RS232, LoRa, Wi-Fi, Ethernet in, Ethernet out\n";
    QTest::newRow("locked past the wait") << Damage::LockedPastTheWait << all
                                          << "- RS232, LoRa, Wi-Fi, Ethernet in, Ethernet out: settings.db is in use "
                                             "by another program";
    QTest::newRow("not a database") << Damage::NotADatabase << all
                                    << "- RS232, LoRa, Wi-Fi, Ethernet in, Ethernet out: settings.db is damaged";
    QTest::newRow("copied from another computer")
        << Damage::CopiedFromAnotherComputer << QByteArray("Configuration not sent: Wi-Fi\n")
        << "- Wi-Fi: The stored Wi-Fi passcode cannot be opened on this computer";
    QTest::newRow("table of another shape")
        << Damage::TableOfAnotherShape << QByteArray("Configuration not sent: RS232\n")
        << "- RS232: settings.db holds a table this tool cannot use";
}

// Records that could not be read are never sent as blanks: nothing reaches
// the port, no SENT log, and the error report names each interface, why and
// what to do; standard error gets the not-sent line after the load's own.
void LinkWindowTest::refusesRecordsThatWereNotRead()
{
    QFETCH(Damage, damage);
    QFETCH(QByteArray, notSent);
    QFETCH(QString, reason);
    PtyPair device;
    LinkWindow w({device.path()});
    storeWorkedExample("Workshop", "secret");
    w.select(device.path());
    const Damaged damaged(damage);
    ErrorReports reports("continueButton");
    const Output output = outputOf([&] { w.pressConfigure(); });
    QCOMPARE(reports.texts.size(), 1);
    const QString& report = reports.texts[0];
    QVERIFY2(report.startsWith("The configuration was not sent.\nSome stored settings could not be read:\n\n"),
             qPrintable(report));
    QVERIFY2(report.contains(reason), qPrintable(report));
    QVERIFY(!report.contains("No port is selected"));
    QCOMPARE(output.err.count("Configuration not sent: "), 1);
    QVERIFY2(output.err.endsWith(notSent), output.err.constData());
    QVERIFY(!output.out.contains("SENT"));  // (the test log may hold a warning of the box)
    QCOMPARE(device.received(1, 200), QByteArray());
    QVERIFY(w.connected());
    QVERIFY(!w.configL->isVisible());
}

// No port and a record not read: FAILED! and the notice as without a port,
// and the report, which says both, since the notice is gone long before the
// technician has read it.
void LinkWindowTest::refusalWithoutPort()
{
    PtyPair listed;
    LinkWindow w({listed.path()});
    storeWorkedExample("Workshop", "secret");
    const Damaged damaged(Damage::CopiedFromAnotherComputer);
    ErrorReports reports("continueButton");
    const Output output = outputOf([&] { w.pressConfigure(); });
    QVERIFY(output.out.startsWith("FAILED!"));
    QVERIFY(!output.out.contains("SENT"));
    QVERIFY(output.err.endsWith("Configuration not sent: Wi-Fi\n"));
    QCOMPARE(reports.texts.size(), 1);
    QVERIFY2(reports.texts[0].contains("- Wi-Fi: The stored Wi-Fi passcode cannot be opened"),
             qPrintable(reports.texts[0]));
    QVERIFY2(reports.texts[0].endsWith("\n\nNo port is selected either: select the device's port in the list at "
                                       "the bottom left."),
             qPrintable(reports.texts[0]));
    QCOMPARE(w.connectedL->text(), "NO PORT SELECTED");
}

void LinkWindowTest::absentRecordsSendDefaults_data()
{
    QTest::addColumn<bool>("storedFirst");  // the worked example, before setUp
    QTest::addColumn<QString>("setUp");
    QTest::newRow("no settings.db") << false << "";
    QTest::newRow("another program's table only") << false << "CREATE TABLE other_program (x);";
    QTest::newRow("tables without row 1")
        << true
        << "DELETE FROM serial_config; DELETE FROM lora_config; DELETE FROM wifi_config; "
           "DELETE FROM ethernet_in_config; DELETE FROM ethernet_config;";
}

// A record that is absent is no failure: a fresh database sends the defaults.
void LinkWindowTest::absentRecordsSendDefaults()
{
    QFETCH(bool, storedFirst);
    QFETCH(QString, setUp);
    PtyPair device;
    LinkWindow w({device.path()});
    if (storedFirst)
        storeWorkedExample("Workshop", "secret");
    if (!setUp.isEmpty())
        RawDatabase("settings.db").exec(setUp.toStdString());
    w.select(device.path());
    ErrorReports reports("continueButton");
    const Output output = outputOf([&] { w.pressConfigure(); });
    const QByteArray defaults = QByteArray::fromStdString(buildDeviceConfigJson(DeviceRecords{}, "RS232", "WIFI"));
    QCOMPARE(device.received(defaults.size() + 1), defaults + "\n");
    QCOMPARE(output.out, sentLog(withPassword(defaults, "********")));
    QVERIFY(!output.err.contains("Configuration not sent"));
    QCOMPARE(reports.texts, QStringList());
}

// The store is made ready (the keychain asked) before the records are read:
// a second press meanwhile sends nothing more, the route is the one of the
// press, and a press after the command is over sends again.
void LinkWindowTest::pressWhileTheStoreGetsReady()
{
    PtyPair device;
    LinkWindow w({device.path()});
    storeWorkedExample();
    w.select(device.path());
    std::vector<std::function<void()>> waiting;
    const HeldKeySource::Installed held(waiting);
    auto* command = w.find<ConfigureCommand>("configureCommand");
    QSignalSpy over(command, &ConfigureCommand::finished);
    const Output output = outputOf([&] {
        w.configBtn->click();
        w.find<QAbstractButton>("checkCable")->click();  // the route changes while it waits
        w.configBtn->click();
        QCOMPARE(waiting.size(), std::size_t{1});
        QCOMPARE(device.received(1, 100), QByteArray());
        waiting.front()();
        QTRY_COMPARE(over.count(), 1);  // read on the store's thread, then sent
        w.configBtn->click();
        QCOMPARE(waiting.size(), std::size_t{2});
    });
    QCOMPARE(device.received(workedExample().size() + 1), workedExample() + "\n");
    QCOMPARE(device.received(1, 200), QByteArray());
    QCOMPARE(output.out.count("--------------------SENT--------------"), 1);
    w.find<QAbstractButton>("check232")->click();  // the route is the process's: back to its start
}

// Characters outside 7-bit ASCII reach the device as \u escapes; the SENT log
// shows the document as built.
void LinkWindowTest::sendsNonAsciiAsEscapes()
{
    PtyPair device;
    LinkWindow w({device.path()});
    storeWorkedExample("Caf\xC3\xA9 \xF0\x9F\x98\x80", "m\xC3\xBCller");
    w.select(device.path());
    const Output output = outputOf([&] { w.pressConfigure(); });
    QByteArray wire = withPassword(workedExample(), R"(m\u00fcller)");
    wire.replace("\"Workshop\"", R"("Caf\u00e9 \ud83d\ude00")");
    QCOMPARE(device.received(wire.size() + 1), wire + "\n");
    QByteArray logged = withPassword(workedExample(), "********");
    logged.replace("\"Workshop\"", "\"Caf\xC3\xA9 \xF0\x9F\x98\x80\"");
    QCOMPARE(output.out, sentLog(logged));
}

// The device's verdict shows on the home page only for a configuration that
// went out whole and awaits its answer; every line reaches the debug page.
void LinkWindowTest::replies_data()
{
    QTest::addColumn<bool>("configured");
    QTest::addColumn<QByteArrayList>("writes");
    QTest::addColumn<QString>("debugText");
    QTest::addColumn<QString>("shown");  // what the gateway box shows, empty for nothing
    const QString success = "CONFIGURED!";
    const QString refusal = "NOT SAVED BY THE DEVICE";
    const QString waiting = "WAITING FOR THE DEVICE...";  // no verdict yet
    QTest::newRow("SAVED") << true << QByteArrayList{"SAVED\n"} << "SAVED\n" << success;
    QTest::newRow("SAVED unasked") << false << QByteArrayList{"SAVED\n"} << "SAVED\n" << QString();
    QTest::newRow("NOT SAVED") << true << QByteArrayList{"NOT SAVED\n"} << "NOT SAVED\n" << refusal;
    QTest::newRow("NOT SAVED unasked") << false << QByteArrayList{"NOT SAVED\n"} << "NOT SAVED\n" << QString();
    QTest::newRow("ERROR not SAVED") << true << QByteArrayList{"ERROR not SAVED: bad json\n"}
                                     << "ERROR not SAVED: bad json\n"
                                     << refusal;
    QTest::newRow("Configured") << true << QByteArrayList{"Device Configured\n"} << "Device Configured\n" << success;
    QTest::newRow("CONFIGURED says nothing") << true << QByteArrayList{"CONFIGURED\n"} << "CONFIGURED\n" << waiting;
    QTest::newRow("saved says nothing") << true << QByteArrayList{"saved\n"} << "saved\n" << waiting;
    QTest::newRow("A then B") << true << QByteArrayList{"A\n", "B\n"} << "A\nB\n" << waiting;
    QTest::newRow("first verdict counts")
        << true << QByteArrayList{"boot\n", "SAVED\n", "NOT SAVED\n"} << "boot\nSAVED\nNOT SAVED\n"
        << success;
    QTest::newRow("CRLF device") << true << QByteArrayList{"SAVED\r\n", "OK\r\n"} << "SAVED\nOK\n" << success;
    QTest::newRow("high bytes") << true << QByteArrayList{"caf\xC3\xA9\n"} << "caf??\n" << waiting;
    QTest::newRow("CR alone ends a line") << true << QByteArrayList{"SAVED\r"} << "SAVED\n" << success;
    QTest::newRow("NUL shown and judged as shown") << true << QByteArrayList{QByteArray("SA\0VED\n", 7)} << "SA\\0VED\n"
                                                   << waiting;
    QTest::newRow("a plain negative") << true << QByteArrayList{"NO CONFIG SAVED\n"} << "NO CONFIG SAVED\n" << refusal;
}

void LinkWindowTest::replies()
{
    QFETCH(bool, configured);
    QFETCH(QByteArrayList, writes);
    QFETCH(QString, debugText);
    QFETCH(QString, shown);
    PtyPair device;
    LinkWindow w({device.path()});
    w.select(device.path());
    if (configured) {
        w.pressConfigure();
        QVERIFY(device.received().endsWith("\n"));
    }
    for (const QByteArray& bytes : writes) {
        const auto before = w.replies().size();
        device.send(bytes);
        QTRY_VERIFY(w.replies().size() > before);
    }
    QCOMPARE(w.replies(), debugText);
    auto* answerL = w.find<QLabel>("answerL");
    const QLabel* visible = w.configL->isVisible() ? w.configL : answerL->isVisible() ? answerL : nullptr;
    QCOMPARE(visible ? visible->text() : QString(), shown);
    if (visible == answerL && shown != "WAITING FOR THE DEVICE...") {
        QCOMPARE(answerL->toolTip(), "The device answered: " + debugText.section('\n', -2, -2)
                                         + "\nCheck the settings of the route's pages, save them, then press "
                                           "CONFIGURE again.");
        QCOMPARE(answerL->accessibleDescription(), answerL->toolTip());
    }
}

// The window judges each line of the table kelvaron-provision's test takes.
void LinkWindowTest::everyReplyLineJudgedAsProvisionDoes()
{
    for (const Test::ReplyCase& reply : Test::replyCases) {
        PtyPair device;
        LinkWindow w({device.path()});
        w.select(device.path());
        w.pressConfigure();
        QVERIFY(device.received().endsWith("\n"));
        device.send(QByteArray(reply.line) + "\n");
        QTRY_VERIFY(!w.replies().isEmpty());
        auto* answerL = w.find<QLabel>("answerL");
        const QString shown = w.configL->isVisible() ? w.configL->text()
                              : answerL->isVisible() ? answerL->text()
                                                     : QString();
        const QString expected = reply.verdict == Test::success   ? "CONFIGURED!"
                                 : reply.verdict == Test::refusal ? "NOT SAVED BY THE DEVICE"
                                                                  : "WAITING FOR THE DEVICE...";
        QVERIFY2(shown == expected, reply.line);
    }
}

void LinkWindowTest::echoIsShownMaskedNeverJudged_data()
{
    QTest::addColumn<int>("piece");  // the echo's bytes before each CR LF; 0 for whole
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("shown");
    QTest::newRow("whole, then a refusal") << 0 << QByteArray("ERROR wifi rejected\n") << "NOT SAVED BY THE DEVICE";
    QTest::newRow("in pieces, then a refusal")
        << 50 << QByteArray("ERROR wifi rejected\r") << "NOT SAVED BY THE DEVICE";
    QTest::newRow("whole, then a complaint quoting the passphrase")
        << 0 << QByteArray("ERROR passphrase PassPhraseSecret42 rejected\r\n") << "NOT SAVED BY THE DEVICE";
    QTest::newRow("whole, then a success") << 0 << QByteArray("SAVED\n") << "CONFIGURED!";
}

// A stored value holds a success word, so the device's echo of the line does too.
void LinkWindowTest::echoIsShownMaskedNeverJudged()
{
    QFETCH(int, piece);
    QFETCH(QByteArray, answer);
    QFETCH(QString, shown);
    WiFiConfig wifi;
    wifi.ssid = "Office-Configured";
    wifi.password = "PassPhraseSecret42";
    PtyPair device;
    LinkWindow w({device.path()});
    QVERIFY(saveWiFiConfig("settings.db", wifi));
    w.select(device.path());
    w.pressConfigure();
    QByteArray line;
    QTRY_VERIFY((line += device.received(1, 10)).endsWith("\n"));
    std::filesystem::remove("settings.db");
    QVERIFY2(line.contains("PassPhraseSecret42"), line.constData());
    QByteArray echo = line.chopped(1);
    for (qsizetype at = piece; piece > 0 && at < echo.size(); at += piece + 2)
        echo.insert(at, "\r\n");
    device.send(echo + "\r\n");
    QTRY_VERIFY(w.debugText->toPlainText().contains("}}"));  // the end of the echo
    QTest::qWait(100);
    QVERIFY(!w.configL->isVisible());
    device.send(answer);
    auto* answerL = w.find<QLabel>("answerL");
    QTRY_COMPARE(w.configL->isVisible() ? w.configL->text()
                 : answerL->isVisible() ? answerL->text()
                                        : QString(),
                 shown);
    const QString text = w.debugText->toPlainText();
    // No part of it either, where a piece of the echo ends inside it.
    for (const char* part : {"PassPhrase", "Phrase", "Secret42"})
        QVERIFY2(!text.contains(part), qPrintable(text));
    if (piece == 0)
        QVERIFY2(text.contains(R"("password": "********")"), qPrintable(text));
    QVERIFY2(!answerL->toolTip().contains("PassPhraseSecret42"), qPrintable(answerL->toolTip()));
}

// A device that never answers: after the answer time the home page says so,
// and a late verdict still counts. The next CONFIGURE clears it.
void LinkWindowTest::silentDevice()
{
    PtyPair device;
    LinkWindow w({device.path()});
    w.find<ConfigureCommand>("configureCommand")->setAnswerTime(std::chrono::milliseconds(300));
    w.select(device.path());
    auto* answerL = w.find<QLabel>("answerL");
    w.pressConfigure();
    QVERIFY(device.received().endsWith("\n"));
    QTRY_COMPARE_WITH_TIMEOUT(answerL->text(), "NO ANSWER FROM THE DEVICE", 10000);
    QVERIFY(answerL->toolTip().contains("cable"));
    device.send("SAVED\n");
    QTRY_VERIFY(w.configL->isVisible());
    QVERIFY(answerL->isHidden());

    w.pressConfigure();
    QCOMPARE(answerL->text(), "WAITING FOR THE DEVICE...");  // the last verdict is gone
    QTRY_COMPARE_WITH_TIMEOUT(answerL->text(), "NO ANSWER FROM THE DEVICE", 10000);
    w.pressConfigure();
    QCOMPARE(answerL->text(), "WAITING FOR THE DEVICE...");
}

// From the last byte until a verdict the gateway box says, in the grey of a
// wait, that the device's answer is awaited; the verdict replaces it. Another
// port chosen takes the last verdict away: it was another device's.
void LinkWindowTest::waitingUntilTheVerdict()
{
    PtyPair device, other;
    LinkWindow w({device.path(), other.path()});
    w.find<ConfigureCommand>("configureCommand")->setAnswerTime(std::chrono::milliseconds(300));
    auto* answerL = w.find<QLabel>("answerL");
    w.select(device.path());
    w.pressConfigure();
    QVERIFY(answerL->isVisible());
    QCOMPARE(answerL->text(), "WAITING FOR THE DEVICE...");
    QCOMPARE(textColour(*answerL), QColor(150, 150, 150));  // the grey of the pages' waits
    device.send("SAVED\n");
    QTRY_VERIFY(w.configL->isVisible());
    QVERIFY(answerL->isHidden());

    w.pressConfigure();
    QTRY_COMPARE_WITH_TIMEOUT(answerL->text(), "NO ANSWER FROM THE DEVICE", 10000);
    w.select(other.path());
    QVERIFY(w.connected());
    QVERIFY(answerL->isHidden());

    w.pressConfigure();
    QCOMPARE(answerL->text(), "WAITING FOR THE DEVICE...");
    w.reloadPorts->click();  // the port closed: nothing awaits an answer
    QVERIFY(answerL->isHidden());
}

// The debug page shows where one port's lines end and another's begin: a
// line of its own, with the time, in the secondary colour, for each port
// opened or lost.
void LinkWindowTest::debugPageMarksPortsOpenedAndLost()
{
    PtyPair first, second;
    LinkWindow w({first.path(), second.path()});
    w.select(first.path());
    first.send("from the first\n");
    QTRY_COMPARE(w.replies(), "from the first\n");
    w.select(second.path());
    second.send("from the second\n");
    QTRY_COMPARE(w.replies(), "from the first\nfrom the second\n");
    second.hangUp();
    QTRY_VERIFY(w.failed());
    QTRY_COMPARE(w.markers().size(), 3);
    const QRegularExpression time("^\u25B8 \\d\\d:\\d\\d:\\d\\d  ");
    const QStringList said{first.path() + " opened", second.path() + " opened", second.path() + " lost"};
    for (int i = 0; i < 3; ++i) {
        QVERIFY2(time.match(w.markers()[i]).hasMatch(), qPrintable(w.markers()[i]));
        QCOMPARE(w.markers()[i].section("  ", 1), said[i]);
    }
    const QStringList lines = w.debugText->toPlainText().split('\n');
    QCOMPARE(lines.mid(0, 4), (QStringList{w.markers()[0], "from the first", w.markers()[1], "from the second"}));
    const QTextBlock marker = w.debugText->document()->firstBlock();
    const QList<QTextLayout::FormatRange> formats = marker.layout()->formats();
    QCOMPARE(formats.size(), 1);
    QCOMPARE(formats[0].format.foreground().color(), QColor(100, 100, 100));
    QVERIFY(w.debugText->document()->findBlockByNumber(1).layout()->formats().isEmpty());
}

// The closed list's tooltip: the chosen entry's whole label, what it opens
// when the label does not say, and what the system knows of it.
void LinkWindowTest::closedListNamesTheChosenPort()
{
    PtyPair device;
    LinkWindow w({});
    w.window.setPortLister([&] {
        return std::vector<PortEntry>{{"ttyUSB0", "ttyUSB0", "FT232R USB UART (FTDI), serial number A50285BI"},
                                      {"bench-gateway-left", device.path(), ""}};
    });
    w.reloadPorts->click();
    QCOMPARE(w.comports->toolTip(), "Choose the device's serial port");
    w.select("ttyUSB0");
    QCOMPARE(w.comports->toolTip(), "ttyUSB0\nFT232R USB UART (FTDI), serial number A50285BI");
    w.select("bench-gateway-left");
    QVERIFY(w.connected());
    QCOMPARE(w.comports->toolTip(), "bench-gateway-left\nOpens " + device.path());
}

// Arrow keys on the closed list move through the ports without opening each
// one passed: only the one the choice rests on opens, after a pause.
void LinkWindowTest::keysOpenOnlyThePortRestedOn()
{
    PtyPair first, second, third;
    LinkWindow w({first.path(), second.path(), third.path()});
    auto* link = w.find<DeviceLink>("deviceLink");
    QSignalSpy moved(w.comports, &QComboBox::currentIndexChanged);
    w.comports->setFocus();
    QTest::keyClick(w.comports, Qt::Key_Down);
    QTest::keyClick(w.comports, Qt::Key_Down);
    QTest::keyClick(w.comports, Qt::Key_Down);
    QCOMPARE(w.comports->currentText(), third.path());
    QVERIFY(!link->isOpen());  // nothing opened on the way
    QCOMPARE(w.connectedL->text(), "NOT CONNECTED");
    QTRY_VERIFY(w.connected());
    QVERIFY(link->isOpen());
    QVERIFY(first.received(1, 50).isEmpty());
    w.pressConfigure();
    QVERIFY(third.received().endsWith("\n"));
    QCOMPARE(moved.count(), 3);
    QCOMPARE(w.markers().size(), 1);  // one port opened
    QVERIFY(w.markers()[0].endsWith(third.path() + " opened"));
}

// CONFIGURE pressed while the choice reached by keys still rests, before
// the pause is over: the port the list shows is opened first and the
// document goes to it, not to the port open before and not "NO PORT".
void LinkWindowTest::configureDuringThePauseUsesThePortShown_data()
{
    QTest::addColumn<bool>("openBefore");  // a port was chosen and opened before the keys
    QTest::newRow("nothing open before") << false;
    QTest::newRow("another port open before") << true;
}

void LinkWindowTest::configureDuringThePauseUsesThePortShown()
{
    QFETCH(bool, openBefore);
    PtyPair first, second;
    LinkWindow w({first.path(), second.path()});
    if (openBefore)
        w.select(first.path());
    w.comports->setFocus();
    QTest::keyClick(w.comports, Qt::Key_Down);
    if (!openBefore)
        QTest::keyClick(w.comports, Qt::Key_Down);
    QCOMPARE(w.comports->currentText(), second.path());
    QCOMPARE(w.connected(), openBefore);  // the pause is not over: the port shown is not open yet

    const Output output = outputOf([&] { w.pressConfigure(); });
    QVERIFY2(output.out.startsWith("-----"), output.out.constData());
    QVERIFY(w.connected());
    QVERIFY(second.received().endsWith("\n"));
    QCOMPARE(first.received(1, 50), QByteArray());
    QTRY_VERIFY(!w.markers().isEmpty() && w.markers().last().endsWith(second.path() + " opened"));
    QTest::qWait(DropDownList::settleTime.count() + 100);  // the pause's end opens nothing again
    QCOMPARE(w.markers().size(), openBefore ? 2 : 1);
}

void LinkWindowTest::partialLineWaits()
{
    PtyPair device;
    LinkWindow w({device.path()});
    w.select(device.path());
    w.pressConfigure();
    device.send("SAV");
    QTest::qWait(200);
    QCOMPARE(w.replies(), "");
    QVERIFY(!w.configL->isVisible());
    device.send("ED\n");
    QTRY_COMPARE(w.replies(), "SAVED\n");
    QVERIFY(w.configL->isVisible());
}

// Lines that arrive together are all read and appended in one insertion.
void LinkWindowTest::burstAppearsAtOnce()
{
    PtyPair device;
    LinkWindow w({device.path()});
    w.select(device.path());
    QStringList seen;
    QObject::connect(w.debugText, &QPlainTextEdit::textChanged, w.debugText, [&] { seen << w.replies(); });
    device.send("A\nB\nC");
    QTRY_VERIFY(!seen.isEmpty());
    QTest::qWait(100);
    QCOMPARE(seen, QStringList{"A\nB\n"});
}

// Replies arriving while a settings page is shown reach the debug page, and a
// success starts the display on the home page, which ends two seconds later.
void LinkWindowTest::repliesWhileAnotherPageIsShown()
{
    PtyPair device;
    LinkWindow w({device.path()});
    w.select(device.path());
    w.pressConfigure();
    w.find<QAbstractButton>("wifiBtn")->click();
    QVERIFY(!w.configL->isVisible());
    device.send("first\nSAVED\n");
    QTRY_COMPARE(w.replies(), "first\nSAVED\n");
    QVERIFY(!w.configL->isHidden());
    QCOMPARE(w.configL->text(), "CONFIGURED!");
    QTRY_VERIFY_WITH_TIMEOUT(w.configL->isHidden(), 3000);
}

// The device vanishes while the port is open: the port is closed, the
// failure state shown once, and nothing reconnects by itself.
void LinkWindowTest::peerVanishesDuringRead()
{
    PtyPair device;
    LinkWindow w({device.path()});
    w.select(device.path());
    auto* link = w.find<DeviceLink>("deviceLink");
    QSignalSpy lost(link, &DeviceLink::connectionLost);
    device.send("SAVED\n");
    QTRY_COMPARE(w.replies(), "SAVED\n");
    device.hangUp();
    QTRY_VERIFY(w.failed());
    QVERIFY(!link->isOpen());
    QTest::qWait(200);
    QCOMPARE(lost.count(), 1);
    QVERIFY(w.failed());
    // What happened and what to do, without the system's own words.
    QCOMPARE(w.conStatus->toolTip(), "Connection lost: the port could not be read. Check the cable and the adapter, "
                                     "then refresh the list and select the port again.");
    QCOMPARE(outputOf([&] { w.pressConfigure(); }).out, "FAILED!");
}

// The device vanishes before the events tell it, and CONFIGURE writes: the
// error report shows; after Continue the program keeps working.
void LinkWindowTest::peerVanishesDuringWrite()
{
    PtyPair device, next;
    LinkWindow w({device.path(), next.path()});
    storeWorkedExample();
    w.select(device.path());
    w.asTheRecordsArrive([&] { device.hangUp(); });
    ErrorReports reports("continueButton");
    const Output failed = outputOf([&] { w.pressConfigure(); });
    QCOMPARE(reports.texts.size(), 1);
    QVERIFY(reports.texts[0].contains("could not be sent"));
    QVERIFY(!failed.out.contains("SENT"));  // (the test log may hold a warning of the box)
    QVERIFY(!failed.out.contains("FAILED!"));
    QTRY_VERIFY(w.failed());  // the read path finds the device gone
    w.select(next.path());
    QVERIFY(w.connected());
    const Output sent = outputOf([&] { w.pressConfigure(); });
    QCOMPARE(next.received(workedExample().size() + 1), workedExample() + "\n");
    QCOMPARE(sent.out, sentLog(withPassword(workedExample(), "********")));
}

// The error report has one button, which closes the box and leaves the
// window working; the configure command has finished by the time the box
// shows, so no loop runs inside the signal that asked for it.
void LinkWindowTest::reportClosesWithItsOneButton()
{
    PtyPair device;
    LinkWindow w({device.path()});
    w.select(device.path());
    w.asTheRecordsArrive([&] { device.hangUp(); });
    QSignalSpy over(w.find<ConfigureCommand>("configureCommand"), &ConfigureCommand::finished);
    struct Seen {
        bool finished = false;
        QStringList buttons;
    };
    std::optional<Seen> seen;
    QPointer<QMessageBox> shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || seen)
            return;
        seen = Seen{!over.isEmpty(), {}};
        for (QAbstractButton* button : box->buttons())
            seen->buttons << button->text();
        shown = box;
        box->buttons().front()->click();
    });
    poll.start(5);
    outputOf([&] { w.pressConfigure(); });
    QTRY_VERIFY(seen.has_value());
    QVERIFY(seen->finished);
    QCOMPARE(seen->buttons, QStringList{"Continue"});
    QTRY_VERIFY(!shown);  // closed and gone
    QVERIFY(w.window.isVisible());
    QVERIFY(!QApplication::activeModalWidget());
}

// A technician's whole road against the simulator: select the port,
// CONFIGURE, the simulator checks the document and answers in pieces with
// CRLF, "CONFIGURED!" shows for two seconds and the reply is on the debug page.
void LinkWindowTest::technicianRoad()
{
    SimulatorProcess simulator({"--crlf", "--pieces"});
    LinkWindow w({simulator.path()});
    storeWorkedExample("Caf\xC3\xA9", "secret");
    w.select(simulator.path());
    QVERIFY(w.connected());
    const Output output = outputOf([&] { w.pressConfigure(); });
    QTRY_VERIFY(w.configL->isVisible());
    QCOMPARE(w.configL->text(), "CONFIGURED!");
    // Within a frame of the marker of the opening, the reply waits for the frame's end.
    QTRY_COMPARE(w.replies(), "SAVED\n");
    QVERIFY2(simulator.log().contains("good document (from RS232 to WIFI, Wi-Fi \"Caf\u00e9\")"),
             qPrintable(simulator.log()));
    QVERIFY(output.out.startsWith("--------------------SENT--------------{"));
    QVERIFY(output.out.contains("\"password\": \"********\""));
    QTRY_VERIFY_WITH_TIMEOUT(!w.configL->isVisible(), 3000);
    w.find<QAbstractButton>("debugButton")->click();
    QVERIFY(w.debugText->isVisible());
    QCOMPARE(w.replies(), "SAVED\n");
}

QTEST_MAIN(LinkWindowTest)
#include "link_window_test.moc"
