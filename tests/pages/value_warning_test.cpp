// SPDX-License-Identifier: MIT
// Values the device will likely refuse are flagged where they are typed: the
// checks themselves, and on the pages the amber underline with its tooltip
// when a box is left and when the page loads, while SAVE still stores exactly
// what was typed.
#include "page_cases.h"
#include "page_test_support.h"

#include "ui/controls/underline_text_box.h"
#include "ui/look/style.h"
#include "ui/pages/value_warning.h"

#include <QtTest>

using namespace Kelvaron;
using namespace Kelvaron::Test;

namespace {

QColor underlineOf(QWidget* box)
{
    const QImage image = box->grab().toImage();
    return image.pixelColor(image.width() / 2, image.height() - 1);
}

}  // namespace

class ValueWarningTest : public QObject {
    Q_OBJECT
private slots:
    void checks_data();
    void checks();
    void flaggedWhenLeftStoredAsTyped();
    void flaggedOnLoadOnEveryPage();
};

void ValueWarningTest::checks_data()
{
    QTest::addColumn<ValueCheck>("check");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("warned");
    const auto ip = ValueCheck::Ipv4;
    const auto port = ValueCheck::Port;
    QTest::newRow("address") << ip << "192.168.1.10" << false;
    QTest::newRow("mask") << ip << "255.255.255.0" << false;
    QTest::newRow("spaces the store keeps") << ip << "  10.0.0.5 " << false;
    QTest::newRow("empty: nothing entered yet") << ip << "" << false;
    QTest::newRow("only spaces") << ip << "   " << true;
    QTest::newRow("three parts") << ip << "10.0.0" << true;
    QTest::newRow("five parts") << ip << "10.0.0.1.2" << true;
    QTest::newRow("part above 255") << ip << "192.168.1.256" << true;
    QTest::newRow("empty part") << ip << "10..0.1" << true;
    QTest::newRow("four digits") << ip << "10.0.0.0001" << true;
    QTest::newRow("sign") << ip << "10.0.0.+1" << true;
    QTest::newRow("space inside") << ip << "10.0. 0.1" << true;
    QTest::newRow("host name") << ip << "gateway.local" << true;
    QTest::newRow("non-ASCII digit") << ip << "10.0.0.\u0661" << true;
    QTest::newRow("port") << port << "8080" << false;
    QTest::newRow("port 0") << port << "0" << false;
    QTest::newRow("port 65535") << port << "65535" << false;
    QTest::newRow("port 65536") << port << "65536" << true;
    QTest::newRow("port -1") << port << "-1" << true;
    QTest::newRow("port beyond 32 bits") << port << "99999999999" << true;
    QTest::newRow("port with a tail reads 8080") << port << " 8080abc" << false;
    QTest::newRow("unchecked box") << ValueCheck::None << "anything" << false;
}

void ValueWarningTest::checks()
{
    QFETCH(ValueCheck, check);
    QFETCH(QString, text);
    QFETCH(bool, warned);
    QCOMPARE(!valueWarning(check, text).isEmpty(), warned);
}

void ValueWarningTest::flaggedWhenLeftStoredAsTyped()
{
    TemporaryWorkingDirectory dir;
    ethernetSettingsPage page;
    showAsOpened(page);
    auto* ip = page.findChild<UnderlineTextBox*>("ipAddress");
    auto* port = page.findChild<UnderlineTextBox*>("port");

    typeAndLeave(page, "ipAddress", "192.168.1.300");
    typeAndLeave(page, "port", "70000");
    QVERIFY(ip->toolTip().contains("IPv4"));
    QVERIFY(port->toolTip().contains("70000"));
    QCOMPARE(ip->accessibleDescription(), ip->toolTip());
    QCOMPARE(underlineOf(ip), Style::underlineWarning);
    QCOMPARE(underlineOf(port), Style::underlineWarning);

    clickSave(page);  // saves exactly what was typed
    QCOMPARE(readRow("ethernet_in_config", {"ip_address", "port"}), (QStringList{"192.168.1.300", "70000"}));

    typeAndLeave(page, "ipAddress", "192.168.1.30");
    QCOMPARE(ip->toolTip(), QString());
    QCOMPARE(ip->accessibleDescription(), QString());
    QCOMPARE(underlineOf(ip), Style::underlineIdle);
    typeAndLeave(page, "port", "");
    QCOMPARE(port->warning(), QString());
}

// Every IPv4 and port box of every page, from a stored row of bad values.
void ValueWarningTest::flaggedOnLoadOnEveryPage()
{
    TemporaryWorkingDirectory dir;
    QVERIFY(saveEthernetInConfig("settings.db", {"1.2.3", "255.255.255.0 ", "x", "8.8.8.8", 65536}));
    QVERIFY(saveEthernetOutConfig("settings.db", {"1.2.3", "255.255.255.0", "x", "8.8.8.8", false, "ep", -5}));
    QVERIFY(
        saveWiFiConfig("settings.db", {"1.2.3", "255.255.255.0", "x", "8.8.8.8", "ssid", "pass", false, "ep", 100000}));
    QVERIFY(saveLoRaConfig("settings.db", {"1.2.3", "1", 20, 9600, "2.4k", "ep", 70000}));
    const QStringList warned{"ipAddress", "defaultgateway", "port"};
    for (const PageCase& c : pageCases()) {
        if (!c.portBox)
            continue;
        auto page = c.make();
        showAsOpened(*page);
        for (auto* box : page->findChildren<UnderlineTextBox*>()) {
            const bool expected = warned.contains(box->objectName());
            QVERIFY2(box->warning().isEmpty() != expected, qPrintable(QString(c.name) + " " + box->objectName()));
            QCOMPARE(underlineOf(box) == Style::underlineWarning, expected);
        }
    }
}

QTEST_MAIN(ValueWarningTest)
#include "value_warning_test.moc"
