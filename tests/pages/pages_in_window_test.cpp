// SPDX-License-Identifier: MIT
// The five settings pages inside the real window: opened from the home page's
// tiles, edited, saved, left and opened again, and then sent to a device on a
// pseudo-terminal by CONFIGURE.
#include "link/link_window.h"
#include "link/pty_pair.h"
#include "page_cases.h"
#include "page_test_support.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace Kelvaron;
using namespace Kelvaron::LinkTest;
using Kelvaron::Test::stateOf;

namespace {

struct Opening {
    const char* tile;
    const char* page;
    Test::ControlStates edits;  // applied in this order, then shown again after reopening
};

// What the technician enters on each page.
const Opening openings[] = {
    {"cableBtn",
     "ethernetSettingsPage",
     {{"ipAddress", "192.168.0.10"},
      {"subnetmask", "255.255.255.0"},
      {"defaultgateway", "192.168.0.1"},
      {"dns", "8.8.4.4"},
      {"port", " 502"}}},
    {"ethernetButton",
     "ethernetOutPage",
     {{"ipAddress", "10.0.0.20"}, {"dhcpSwitch", "on"}, {"endPoint", "/api/data"}, {"port", "8080"}}},
    {"wifiBtn",
     "WiFisettingsPage",
     {{"ipAddress", "192.168.1.50"},
      {"ssid", "Workshop \u00e9"},
      {"password", "pa ss"},
      {"endPoint", "/data"},
      {"port", "8081"}}},
    {"loraBtn",
     "loraSettingsPage",
     {{"gatewayAddress", "1"}, {"channel", "07"}, {"endPoint", "/lora"}, {"port", "1700"}}},
    {"rs232btn",
     "rs232SettingsPage",
     {{"baudRate", "115200"}, {"dataFrameUpdown", "7"}, {"parityCombo", "EVEN"}, {"stopBitCombo", "0"}}},
};

// Sets a control as the technician would: types into a box and leaves it,
// chooses a list item, sets a spin box, flips a switch.
void enter(QWidget& page, const char* name, const QString& value)
{
    QWidget* control = page.findChild<QWidget*>(name);
    QVERIFY2(control, name);
    if (qobject_cast<QLineEdit*>(control)) {
        Test::typeAndLeave(page, name, value);
    } else if (auto* list = qobject_cast<QComboBox*>(control)) {
        list->setCurrentIndex(list->findText(value));
    } else if (auto* spin = qobject_cast<QSpinBox*>(control)) {
        spin->setValue(value.toInt());
    } else if (auto* toggle = qobject_cast<QAbstractButton*>(control)) {
        if (stateOf(toggle) != value)
            QTest::mouseClick(toggle, Qt::LeftButton);
    }
    // A box shows the value as the integer rule read it only after the next opening.
}

QString shownAfterSave(const char* name, const QString& entered)
{
    return QLatin1String(name) == QLatin1String("port") ? QString::number(entered.trimmed().toInt()) : entered;
}

}  // namespace

class PagesInWindowTest : public QObject {
    Q_OBJECT

private slots:
    void openEditSaveReopenConfigure()
    {
        PtyPair device;
        LinkWindow w({device.path()});
        for (const Opening& opening : openings) {
            w.find<QAbstractButton>(opening.tile)->click();
            QVERIFY(Test::storeSettled());  // the page has loaded
            auto* page = w.find<QWidget>(opening.page);
            QVERIFY(page->isVisible());
            QCOMPARE(page->parentWidget(), w.find<QWidget>("mainPanel"));
            QCOMPARE(page->size(), page->parentWidget()->size());  // fills the content area
            for (const auto& [name, value] : opening.edits)
                enter(*page, name, value);
            Test::clickSave(*page);
            QTest::mouseClick(page->findChild<QWidget*>("back"), Qt::LeftButton);
            QVERIFY(w.find<QWidget>("homePage")->isVisible());

            w.find<QAbstractButton>(opening.tile)->click();
            QVERIFY(Test::storeSettled());  // the page has loaded
            auto* reopened = w.find<QWidget>(opening.page);
            QVERIFY(reopened->isVisible());
            for (const auto& [name, value] : opening.edits)
                QCOMPARE(stateOf(reopened->findChild<QWidget*>(name)), shownAfterSave(name, value));
            QTest::mouseClick(reopened->findChild<QWidget*>("back"), Qt::LeftButton);
        }

        w.select(device.path());
        QTRY_VERIFY(w.connected());
        w.configBtn->click();
        const QByteArray line = device.received(700);
        QVERIFY2(line.endsWith("\n"), line);
        const QJsonObject sent = QJsonDocument::fromJson(line).object();
        QVERIFY2(!sent.isEmpty(), line);

        const QJsonObject ethernet = sent["ethernet"].toObject();
        QCOMPARE(ethernet["ip_address"].toString(), QString("192.168.0.10"));
        QCOMPARE(ethernet["subnet"].toString(), QString("255.255.255.0"));
        QCOMPARE(ethernet["gateway"].toString(), QString("192.168.0.1"));
        QCOMPARE(ethernet["dns"].toString(), QString("8.8.4.4"));
        QCOMPARE(ethernet["port"].toInt(), 502);
        const QJsonObject out = sent["ethernet_out"].toObject();
        QCOMPARE(out["dhcp"].toBool(), true);
        QCOMPARE(out["ip_address"].toString(), QString("10.0.0.20"));  // kept while hidden
        QCOMPARE(out["end_point"].toString(), QString("/api/data"));
        QCOMPARE(out["port"].toInt(), 8080);
        const QJsonObject wifi = sent["wifi"].toObject();
        QCOMPARE(wifi["ssid"].toString(), QString("Workshop \u00e9"));
        QCOMPARE(wifi["password"].toString(), QString("pa ss"));
        QCOMPARE(wifi["ip_address"].toString(), QString("192.168.1.50"));
        QCOMPARE(wifi["dhcp"].toBool(), false);
        QCOMPARE(wifi["end_point"].toString(), QString("/data"));
        QCOMPARE(wifi["port"].toInt(), 8081);
        const QJsonObject lora = sent["lora"].toObject();
        QCOMPARE(lora["gateway_address"].toString(), QString("1"));
        QCOMPARE(lora["channel"].toString(), QString("07"));
        QCOMPARE(lora["end_point"].toString(), QString("/lora"));
        QCOMPARE(lora["port"].toInt(), 1700);
        QCOMPARE(lora["tx_power"].toInt(), 20);
        QCOMPARE(lora["baud_rate"].toInt(), 9600);
        QCOMPARE(lora["air_rate"].toString(), QString("2.4k"));
        const QJsonObject rs232 = sent["rs232"].toObject();
        QCOMPARE(rs232["baud_rate"].toInt(), 115200);
        QCOMPARE(rs232["data_bits"].toInt(), 7);
        QCOMPARE(rs232["parity"].toString(), QString("EVEN"));
        QCOMPARE(rs232["stop_bits"].toInt(), 0);
        QCOMPARE(sent["from"].toString(), QString("RS232"));
        QCOMPARE(sent["to"].toString(), QString("WIFI"));
    }

    // A save that fails says so on the page in the window; the next opening
    // says instead that the record could not be read. Pictures of each page.
    void failedSaveShownInWindow()
    {
        const QString root = qEnvironmentVariable("KELVARON_SCREENSHOT_DIR");
        LinkWindow w({});
        QVERIFY(QDir().mkdir("settings.db"));  // what no store can open
        for (const Opening& opening : openings) {
            w.find<QAbstractButton>(opening.tile)->click();
            QVERIFY(Test::storeSettled());  // the page has loaded
            auto* page = w.find<QWidget>(opening.page);
            Test::clickSave(*page);
            QLabel* status = Test::statusOf(*page);
            QVERIFY(status->isVisible());
            QVERIFY2(status->text().startsWith("NOT SAVED: settings.db "), qPrintable(status->text()));
            if (!root.isEmpty() && QDir(root).mkpath("pages"))
                QVERIFY(w.window.grab().save(QStringLiteral("%1/pages/window-%2-not-saved@%3x.png")
                                                 .arg(root, opening.page)
                                                 .arg(w.window.devicePixelRatioF())));
            QTest::mouseClick(page->findChild<QWidget*>("back"), Qt::LeftButton);
            w.find<QAbstractButton>(opening.tile)->click();
            QVERIFY(Test::storeSettled());  // the page has loaded
            QVERIFY(Test::statusOf(*w.find<QWidget>(opening.page))->text().startsWith("SETTINGS NOT READ: "));
            QTest::mouseClick(w.find<QWidget>(opening.page)->findChild<QWidget*>("back"), Qt::LeftButton);
        }
    }

    // Seen inside the window, at the scale this run uses.
    void picturesInWindow()
    {
        const QString root = qEnvironmentVariable("KELVARON_SCREENSHOT_DIR");
        if (root.isEmpty())
            QSKIP("KELVARON_SCREENSHOT_DIR is not set");
        QVERIFY(QDir(root).mkpath("pages"));
        LinkWindow w({});
        for (const Opening& opening : openings) {
            w.find<QAbstractButton>(opening.tile)->click();
            QVERIFY(Test::storeSettled());  // the page has loaded
            const QPixmap picture = w.window.grab();
            QVERIFY(picture.save(QStringLiteral("%1/pages/window-%2@%3x.png")
                                     .arg(root, opening.page)
                                     .arg(w.window.devicePixelRatioF())));
            QTest::mouseClick(w.find<QWidget>(opening.page)->findChild<QWidget*>("back"), Qt::LeftButton);
        }
    }
};

QTEST_MAIN(PagesInWindowTest)
#include "pages_in_window_test.moc"
