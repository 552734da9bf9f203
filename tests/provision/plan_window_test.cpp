// SPDX-License-Identifier: MIT
// A plan's line is the window's: each row's values, typed into the pages and
// saved, make the window's CONFIGURE send the very bytes kelvaron-provision
// sent that row's device from the stored settings and the plan.
#include "link/link_window.h"
#include "link/pty_pair.h"
#include "pages/page_test_support.h"
#include "store/settings_store.h"

#include <QProcess>
#include <QtTest>

#include <fcntl.h>

#include <fstream>

namespace Kelvaron {
namespace {

using LinkTest::LinkWindow;
using LinkTest::PtyPair;

struct Row {
    QString ipAddress;  // Ethernet in page
    QString port;       // Ethernet in page
    QString ssid;       // Wi-Fi page
    QString passcode;   // Wi-Fi page
};

const Row rows[] = {
    {"10.20.0.11", "502", "Line \u00e9st", "Quartz-Orchid-41"},
    {"fe80::1", "70000", "Hall \"B\", east", "short"},
};

// The row as a spreadsheet writes it.
std::string csvRow(const QString& port, const Row& row)
{
    const auto quoted = [](QString text) { return '"' + text.replace('"', "\"\"") + '"'; };
    return QStringList{port, row.ipAddress, row.port, quoted(row.ssid), quoted(row.passcode)}.join(',').toStdString()
           + "\r\n";
}

}  // namespace

class PlanWindowTest : public QObject {
    Q_OBJECT

private slots:
    void planLinesAreTheWindowsLines()
    {
        // The window runs in a working directory of its own, and so does the program here.
        PtyPair windowDevice;
        LinkWindow w({windowDevice.path()});
        WiFiConfig wifi;
        wifi.ssid = "Stored";
        wifi.password = "Stored-Passcode-1";
        wifi.end_point = "collector.example";
        wifi.port = 1883;
        QVERIFY(saveWiFiConfig("settings.db", wifi));
        EthernetInConfig ethernet;
        ethernet.subnet_mask = "255.255.255.0";
        QVERIFY(saveEthernetInConfig("settings.db", ethernet));

        // The plan, sent from the stored settings as they are now.
        PtyPair devices[2];
        {
            std::ofstream plan("plan.csv", std::ios::binary);
            plan << "\xEF\xBB\xBFport,ethernet_in_config.ip_address,ethernet_in_config.port,wifi_config.ssid,"
                    "wifi_config.password\r\n";
            for (std::size_t i = 0; i < std::size(rows); ++i)
                plan << csvRow(devices[i].path(), rows[i]);
        }
        QProcess provision;
        provision.setChildProcessModifier([] {
            for (int fd = 3; fd < 1024; ++fd)
                ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        });
        provision.start(QString::fromLocal8Bit(KELVARON_PROVISION), {"--plan", "plan.csv"});
        QVERIFY(provision.waitForStarted());
        QByteArray planLines[2];
        for (std::size_t i = 0; i < std::size(rows); ++i) {
            while (!planLines[i].endsWith('\n'))
                planLines[i] += devices[i].received(1);
            devices[i].send("SAVED\n");
        }
        QVERIFY(provision.waitForFinished(20000));
        QCOMPARE(provision.exitCode(), 0);

        // Each row typed into the pages, saved, and sent by the window.
        w.select(windowDevice.path());
        QTRY_VERIFY(w.connected());
        for (std::size_t i = 0; i < std::size(rows); ++i) {
            const Row& row = rows[i];
            const struct {
                const char* tile;
                const char* page;
                std::vector<std::pair<const char*, QString>> boxes;
            } pages[] = {
                {"cableBtn", "ethernetSettingsPage", {{"ipAddress", row.ipAddress}, {"port", row.port}}},
                {"wifiBtn", "WiFisettingsPage", {{"ssid", row.ssid}, {"password", row.passcode}}},
            };
            for (const auto& opened : pages) {
                w.find<QAbstractButton>(opened.tile)->click();
                QVERIFY(Test::storeSettled());
                auto* page = w.find<QWidget>(opened.page);
                for (const auto& [box, text] : opened.boxes)
                    Test::typeAndLeave(*page, box, text);
                Test::clickSave(*page);
                QTest::mouseClick(page->findChild<QWidget*>("back"), Qt::LeftButton);
            }
            w.pressConfigure();
            QByteArray line;
            while (!line.endsWith('\n'))
                line += windowDevice.received(1);
            QCOMPARE(line, planLines[i]);
            windowDevice.send("SAVED\n");
        }
    }
};

}  // namespace Kelvaron

QTEST_MAIN(Kelvaron::PlanWindowTest)
#include "plan_window_test.moc"
