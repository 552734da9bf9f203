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

// Tests value warnings at two levels. The table-driven slot compares the full text returned by
// valueWarning, while the other two open real pages and look at the tooltip, the warning text and
// the colour of the underline, once after typing and once after loading a stored row. The colour
// is read from a grabbed image of the box, so what is checked is what gets painted and not a
// property. Both page tests work on settings.db in a temporary directory.
QColor underlineOf(QWidget* box)
{
    const QImage image = box->grab().toImage();
    // Samples the middle of the bottom row; rows count from 0, hence the minus 1. Coordinates come
    // from the image and not from the box, as the two sizes differ on a scaled display.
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

// The whole warning each text gets; an empty one is none.
void ValueWarningTest::checks_data()
{
    QTest::addColumn<ValueCheck>("check");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("warning");
    const auto ip = ValueCheck::Ipv4;
    const auto port = ValueCheck::Port;
    const auto ssid = ValueCheck::Ssid;
    const auto wpa = ValueCheck::WpaPassphrase;
    const QString none;
    const QString notIpv4("Not an IPv4 address: four numbers from 0 to 255 with dots between, "
                          "as 192.168.1.10. The device may refuse it.");
    const auto sentAs = [](const char* value) {
        return QString("Not a plain whole number: will be sent as %1.").arg(value);
    };
    const auto outside = [](const char* value) {
        return QString("Port %1 is outside 0 to 65535. The device may refuse it.").arg(value);
    };
    const auto tooBig = [](const char* value) {
        return QString("Too big for a 32-bit number: will be sent as %1.").arg(value);
    };
    const auto tooSmall = [](const char* value) {
        return QString("Too small for a 32-bit number: will be sent as %1.").arg(value);
    };
    const auto ssidLength = [](const QString& length) {
        return QString("The SSID has %1; Wi-Fi allows at most 32 bytes (32 plain letters or digits). "
                       "The device may refuse it or cut it.")
            .arg(length);
    };
    const auto passcode = [](const char* measure) {
        return QString("A WPA passcode has 8 to 63 characters; this one has %1. The device may refuse it.")
            .arg(measure);
    };

    QTest::newRow("address") << ip << "192.168.1.10" << none;
    QTest::newRow("mask") << ip << "255.255.255.0" << none;
    QTest::newRow("spaces the store keeps") << ip << "  10.0.0.5 " << none;
    QTest::newRow("empty: nothing entered yet") << ip << "" << none;
    QTest::newRow("only spaces") << ip << "   " << notIpv4;
    QTest::newRow("three parts") << ip << "10.0.0" << notIpv4;
    QTest::newRow("five parts") << ip << "10.0.0.1.2" << notIpv4;
    QTest::newRow("part above 255") << ip << "192.168.1.256" << notIpv4;
    QTest::newRow("empty part") << ip << "10..0.1" << notIpv4;
    QTest::newRow("four digits") << ip << "10.0.0.0001" << notIpv4;
    QTest::newRow("sign") << ip << "10.0.0.+1" << notIpv4;
    QTest::newRow("space inside") << ip << "10.0. 0.1" << notIpv4;
    QTest::newRow("host name") << ip << "gateway.local" << notIpv4;
    QTest::newRow("non-ASCII digit") << ip << "10.0.0.\u0661" << notIpv4;

    // A port box holds what is sent, or says what will be.
    QTest::newRow("port") << port << "8080" << none;
    QTest::newRow("port 0") << port << "0" << none;
    QTest::newRow("port 65535") << port << "65535" << none;
    QTest::newRow("port empty: nothing entered yet") << port << "" << none;
    QTest::newRow("port with spaces the rule skips") << port << " 80 " << none;
    QTest::newRow("port with a tab before") << port << "\t80" << none;
    QTest::newRow("port with letters after") << port << "80abc" << sentAs("80");
    QTest::newRow("port with spaces and a tail") << port << " 8080abc" << sentAs("8080");
    QTest::newRow("port with a space inside") << port << "80 80" << sentAs("80");
    QTest::newRow("port with a decimal point") << port << "80.5" << sentAs("80");
    QTest::newRow("port with an exponent") << port << "1e3" << sentAs("1");
    QTest::newRow("port in hexadecimal") << port << "0x50" << sentAs("0");
    QTest::newRow("port in full-width digits") << port << "\uFF18\uFF10" << sentAs("0");
    QTest::newRow("port in Arabic-Indic digits") << port << "\u0668\u0660" << sentAs("0");
    QTest::newRow("port after a no-break space") << port << "\u00A080" << sentAs("0");
    QTest::newRow("port in words") << port << "abc" << sentAs("0");
    QTest::newRow("port only spaces") << port << "   " << sentAs("0");
    QTest::newRow("port with a plus") << port << "+80" << sentAs("80");
    QTest::newRow("port with leading zeros") << port << "0080" << sentAs("80");
    QTest::newRow("port minus zero") << port << "-0" << sentAs("0");
    QTest::newRow("port 65536") << port << "65536" << outside("65536");
    QTest::newRow("port -1") << port << "-1" << outside("-1");
    QTest::newRow("port -1 with a tail") << port << "-1x" << sentAs("-1") + " " + outside("-1");
    QTest::newRow("port 70000 with a tail") << port << "70000abc" << sentAs("70000") + " " + outside("70000");
    QTest::newRow("port beyond 32 bits") << port << "99999999999" << tooBig("2147483647") + " " + outside("2147483647");
    QTest::newRow("port just beyond 32 bits")
        << port << "2147483648" << tooBig("2147483647") + " " + outside("2147483647");
    QTest::newRow("port beyond 32 bits after zeros")
        << port << " 000002147483648x" << tooBig("2147483647") + " " + outside("2147483647");
    QTest::newRow("port at the 32-bit limit with zeros")
        << port << "02147483647" << sentAs("2147483647") + " " + outside("2147483647");
    QTest::newRow("port below 32 bits") << port << "-99999999999"
                                        << tooSmall("-2147483648") + " " + outside("-2147483648");
    QTest::newRow("port just below 32 bits")
        << port << "-2147483649" << tooSmall("-2147483648") + " " + outside("-2147483648");

    QTest::newRow("SSID") << ssid << "site-7 gateway" << none;
    QTest::newRow("SSID of 32 bytes") << ssid << QString(32, u'x') << none;
    QTest::newRow("SSID of 33 bytes") << ssid << QString(33, u'x') << ssidLength("33 characters");
    QTest::newRow("SSID of 11 characters, 33 bytes")
        << ssid << QString(11, QChar(0x20AC)) << ssidLength("11 characters, which take 33 bytes");
    QTest::newRow("SSID of 16 characters, 32 bytes") << ssid << QString(16, QChar(0x00E9)) << none;
    QTest::newRow("SSID with spaces the store keeps") << ssid << " " + QString(32, u'x') << ssidLength("33 characters");
    QTest::newRow("SSID of 9 emoji, 36 bytes")
        << ssid << QString(9, QChar(0xD83D)).replace(QChar(0xD83D), QString::fromUtf8("\xF0\x9F\x93\xA1"))
        << ssidLength("9 characters, which take 36 bytes");

    QTest::newRow("passcode empty: an open network") << wpa << "" << none;
    QTest::newRow("passcode of 7") << wpa << "1234567" << passcode("7 characters");
    QTest::newRow("passcode of 8") << wpa << "12345678" << none;
    QTest::newRow("passcode of 63") << wpa << QString(63, u'p') << none;
    QTest::newRow("passcode of 64") << wpa << QString(64, u'p') << passcode("64 characters");
    QTest::newRow("key as 64 hexadecimal digits") << wpa << QString(32, u'a') + QString(32, u'F') << none;
    QTest::newRow("key of 65 hexadecimal digits") << wpa << QString(65, u'a') << passcode("65 characters");
    QTest::newRow("passcode of 4 characters, 8 bytes") << wpa << QString(4, QChar(0x00E9)) << none;
    QTest::newRow("passcode of 3 characters, 6 bytes")
        << wpa << QString(3, QChar(0x00E9)) << passcode("3 characters, which the device counts as 6 bytes");
    QTest::newRow("passcode of 22 characters, 66 bytes")
        << wpa << QString(22, QChar(0x20AC)) << passcode("22 characters, which the device counts as 66 bytes");

    QTest::newRow("unchecked box") << ValueCheck::None << "anything" << none;
}

void ValueWarningTest::checks()
{
    QFETCH(ValueCheck, check);
    QFETCH(QString, text);
    QFETCH(QString, warning);
    QCOMPARE(valueWarning(check, text), warning);
}

// Takes one page through bad values, SAVE and corrected values, to show that a warning neither
// blocks saving nor outlives its cause.
void ValueWarningTest::flaggedWhenLeftStoredAsTyped()
{
    TemporaryWorkingDirectory dir;
    ethernetSettingsPage page;
    showAsOpened(page);
    auto* ip = page.findChild<UnderlineTextBox*>("ipAddress");
    auto* port = page.findChild<UnderlineTextBox*>("port");

    // The last part, 300, is above 255, and 70000 is above 65535. Leaving each box is what runs
    // its check.
    typeAndLeave(page, "ipAddress", "192.168.1.300");
    typeAndLeave(page, "port", "70000");
    QVERIFY(ip->toolTip().contains("IPv4"));
    QVERIFY(port->toolTip().contains("70000"));
    // The accessible description has to follow the tooltip, so that screen readers get the same
    // warning.
    QCOMPARE(ip->accessibleDescription(), ip->toolTip());
    QCOMPARE(underlineOf(ip), Style::underlineWarning);
    QCOMPARE(underlineOf(port), Style::underlineWarning);

    clickSave(page);  // saves exactly what was typed
    // readRow gives every column as text, so the port is compared as a string.
    QCOMPARE(readRow("ethernet_in_config", {"ip_address", "port"}), (QStringList{"192.168.1.300", "70000"}));

    // A good value must clear the tooltip, the description and the colour together.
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
    // In each row the address, the gateway and the port are bad, while the mask and the DNS server
    // are good. The trailing space in this mask is deliberate: it must raise no warning.
    QVERIFY(saveEthernetInConfig("settings.db", {"1.2.3", "255.255.255.0 ", "x", "8.8.8.8", 65536}));
    QVERIFY(saveEthernetOutConfig("settings.db", {"1.2.3", "255.255.255.0", "x", "8.8.8.8", false, "ep", -5}));
    QVERIFY(
        saveWiFiConfig("settings.db", {"1.2.3", "255.255.255.0", "x", "8.8.8.8", "ssid", "pass", false, "ep", 100000}));
    QVERIFY(saveLoRaConfig("settings.db", {"1.2.3", "1", 20, 9600, "2.4k", "ep", 70000}));
    // One list serves all the pages. The name password matters only where such a box exists; the
    // Wi-Fi row stores pass, 4 characters against a minimum of 8.
    const QStringList warned{"ipAddress", "defaultgateway", "port", "password"};
    for (const PageCase& c : pageCases()) {
        if (!c.portBox)
            continue;
        auto page = c.make();
        // Nothing is typed after this, so the warnings found below come from opening the page.
        showAsOpened(*page);
        // Goes through all the underlined boxes and not just the bad ones, so a warning on a good
        // value fails as well.
        for (auto* box : page->findChildren<UnderlineTextBox*>()) {
            const bool expected = warned.contains(box->objectName());
            // Passes when exactly one of the two holds: the warning is empty, or one is expected.
            // The message names the page and the box, as a single test covers them all.
            QVERIFY2(box->warning().isEmpty() != expected, qPrintable(QString(c.name) + " " + box->objectName()));
            QCOMPARE(underlineOf(box) == Style::underlineWarning, expected);
        }
    }
}

// Grabbing widgets needs a running QApplication, which this main provides.
QTEST_MAIN(ValueWarningTest)
#include "value_warning_test.moc"
