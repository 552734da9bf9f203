// SPDX-License-Identifier: MIT
// What only some pages do: the DHCP switch of the Ethernet output and Wi-Fi
// pages, the "LEFT!" of the Ethernet output page, the masked passcode, the
// LoRa page's hidden controls and text channel, and the RS232 lists.
#include "page_cases.h"
#include "page_test_support.h"

#include <QLabel>
#include <QtTest>

using namespace Kelvaron;
using namespace Kelvaron::Test;

namespace {

// Looks a control up by object name, since the tests often hold a page only as its base class. A
// misspelt name or a wrong type ends the run through qFatal, so callers use the result without a
// null check. QVERIFY would not do here: on failure it returns without a value.
template <class T>
T* get(QWidget& page, const char* name)
{
    auto* control = page.findChild<T*>(name);
    if (!control)
        qFatal("no control %s", name);
    return control;
}

// Keeps the concrete page type and returns the page already shown. Whatever the page prints while
// it opens is gone by then, so tests that check that output create the page themselves and start
// an OutputCapture before showing it.
template <class Page>
std::unique_ptr<Page> opened()
{
    auto page = std::make_unique<Page>();
    showAsOpened(*page);
    return page;
}

// Both DHCP pages use these same names for the boxes and hints in their static panel, so one list
// serves either row.
const char* const staticBoxes[] = {"ipAddress", "subnetmask", "defaultgateway", "dns"};
const char* const staticHints[] = {"ipL", "subnetL", "defaultgL", "dnsL"};

// The two pages with a DHCP switch: the panel's name differs.
struct DhcpPage {
    // A plain function pointer lets both pages sit in one table. It returns the base class, so the
    // tests reach the controls by name and not through page members.
    std::unique_ptr<SettingsPage> (*make)();
    const char* panel;
    const char* table;
    // The exact standard output expected when the page opens on a stored row. The Ethernet text
    // ends in "LEFT!" without a line end, the Wi-Fi text ends with its line.
    const char* loaded;
};
const DhcpPage ethernetOut{make<ethernetOutPage>, "staticPannel", "ethernet_config",
                           "Ethernet config loaded and UI updated.\nLEFT!"};
const DhcpPage wifi{make<WiFisettingsPage>, "staticPanel", "wifi_config", "WiFi config loaded and UI updated.\n"};

}  // namespace

// Lets a test data column carry the pointer. The macro specialises a Qt template, so it has to
// stand at global scope, after the unnamed namespace has closed.
Q_DECLARE_METATYPE(const DhcpPage*)

class PageSpecificsTest : public QObject {
    Q_OBJECT

    void addDhcpRows()
    {
        // The column name must match the variable name in QFETCH. The rows hold pointers to the
        // constants above, which outlive every test.
        QTest::addColumn<const DhcpPage*>("dhcp");
        QTest::newRow("ethernetOutPage") << &ethernetOut;
        QTest::newRow("WiFisettingsPage") << &wifi;
    }

private slots:
    // Off and on again: the static boxes come back with their texts and hints.
    void dhcpSwitchKeepsStaticFields_data() { addDhcpRows(); }
    void dhcpSwitchKeepsStaticFields()
    {
        QFETCH(const DhcpPage*, dhcp);
        // The pages work on settings.db in the current directory, so each data row gets a
        // directory of its own. Declared before the page, it is also destroyed after it.
        TemporaryWorkingDirectory dir;
        auto page = dhcp->make();
        showAsOpened(*page);
        auto* panel = get<QWidget>(*page, dhcp->panel);
        auto* image = get<QWidget>(*page, "image");
        auto* toggle = get<QAbstractButton>(*page, "dhcpSwitch");
        // With no stored row the switch starts off: the panel shows and the picture is hidden. The
        // two swap at each click below.
        QVERIFY(panel->isVisible() && !image->isVisible());
        typeAndLeave(*page, "ipAddress", "10.0.0.9");
        typeAndLeave(*page, "endPoint", "host");

        QTest::mouseClick(toggle, Qt::LeftButton);
        QVERIFY(toggle->isChecked());
        QVERIFY(!panel->isVisible() && image->isVisible());
        QVERIFY(!get<QLabel>(*page, "ipL")->isVisible());
        QVERIFY(get<QLabel>(*page, "endpointL")->isVisible());  // outside the panel: not affected
        QVERIFY(get<QLineEdit>(*page, "endPoint")->isVisible());

        QTest::mouseClick(toggle, Qt::LeftButton);
        QVERIFY(panel->isVisible() && !image->isVisible());
        QCOMPARE(get<QLineEdit>(*page, "ipAddress")->text(), QString("10.0.0.9"));
        QVERIFY(get<QLabel>(*page, "ipL")->isVisible());
        // The subnet box was left empty, so its hint stays hidden. Switching back must follow each
        // box's own text and not simply show all four hints.
        QVERIFY(!get<QLabel>(*page, "subnetL")->isVisible());
    }

    // Any stored value but 0 turns the switch on, and the switch rule runs.
    void storedDhcpTurnsSwitchOn_data() { addDhcpRows(); }
    void storedDhcpTurnsSwitchOn()
    {
        QFETCH(const DhcpPage*, dhcp);
        TemporaryWorkingDirectory dir;
        {
            auto first = dhcp->make();
            showAsOpened(*first);
            // Each box gets a text made from its own name, such as "ipAddress value", so that two
            // columns swapped on the way in or out would be noticed.
            for (const char* box : staticBoxes)
                typeAndLeave(*first, box, QString(box) + " value");
            clickSave(*first);
        }
        // A save with the switch on writes 1, so a value such as 2 can only be put in place by
        // SQL.
        QVERIFY(execute(QByteArray("UPDATE ") + dhcp->table + " SET dhcp_enabled = 2;"));
        const QStringList stored = readRow(dhcp->table, {"ip_address", "subnet_mask", "default_gateway", "dns"});

        auto page = dhcp->make();
        OutputCapture capture;
        showAsOpened(*page);
        const Output output = capture.take();
        QCOMPARE(output.out, QByteArray(dhcp->loaded));
        QVERIFY(get<QAbstractButton>(*page, "dhcpSwitch")->isChecked());
        QVERIFY(!get<QWidget>(*page, dhcp->panel)->isVisible());
        QVERIFY(get<QWidget>(*page, "image")->isVisible());
        for (const char* box : staticBoxes)
            QCOMPARE(get<QLineEdit>(*page, box)->text(), QString(box) + " value");
        // The hidden boxes' hints follow their texts, to be seen when the panel is.
        for (const char* hint : staticHints)
            QVERIFY(get<QLabel>(*page, hint)->isVisibleTo(get<QWidget>(*page, dhcp->panel)));

        // Saving with the switch on must leave the four static columns as they were, even though
        // their boxes are hidden at that moment.
        clickSave(*page);
        QCOMPARE(readRow(dhcp->table, {"ip_address", "subnet_mask", "default_gateway", "dns"}), stored);
        // The switch holds only on or off, so the 2 that was loaded goes back as 1.
        QCOMPARE(readRow(dhcp->table, {"dhcp_enabled"}), QStringList{"1"});
    }

    // Empty static boxes do not stop a save while the switch is on: the four columns hold empty
    // texts beside dhcp_enabled 1 and the typed endpoint and port.
    void saveWithSwitchOnAndEmptyStaticBoxes_data() { addDhcpRows(); }
    void saveWithSwitchOnAndEmptyStaticBoxes()
    {
        QFETCH(const DhcpPage*, dhcp);
        TemporaryWorkingDirectory dir;
        auto page = dhcp->make();
        showAsOpened(*page);
        QTest::mouseClick(get<QAbstractButton>(*page, "dhcpSwitch"), Qt::LeftButton);
        typeAndLeave(*page, "endPoint", "api.example:9");
        typeAndLeave(*page, "port", "9");
        clickSave(*page);
        QCOMPARE(readRow(dhcp->table,
                         {"ip_address", "subnet_mask", "default_gateway", "dns", "dhcp_enabled", "end_point", "port"}),
                 (QStringList{"", "", "", "", "1", "api.example:9", "9"}));
    }

    // "LEFT!" at every leave of the endpoint box, with no line end: the next
    // line continues after it.
    void endpointLeaveWritesLeft()
    {
        TemporaryWorkingDirectory dir;
        QVERIFY(saveEthernetOutConfig("settings.db", {"a", "b", "c", "d", false, "", 1}));
        // The concrete type is needed because the test calls endPoint_Leave() directly further
        // down.
        auto page = std::make_unique<ethernetOutPage>();
        OutputCapture capture;
        showAsOpened(*page);
        clickSave(*page);
        // The text stays empty here, which shows that the report depends on leaving the box and
        // not on its content.
        typeAndLeave(*page, "endPoint", "");
        typeAndLeave(*page, "port", "2");
        page->endPoint_Leave();
        const Output output = capture.take();
        // In order: opening the page writes the loaded line and the first "LEFT!", SAVE adds its
        // own line right behind it, leaving the endpoint box writes the second, leaving the port
        // box writes nothing, and the direct call writes the third.
        QCOMPARE(
            output.out,
            QByteArray("Ethernet config loaded and UI updated.\nLEFT!Ethernet config saved successfully.\nLEFT!LEFT!"));
        QCOMPARE(output.err, QByteArray());
    }

    // Losing the focus to another window is not leaving the box.
    void windowDeactivationIsNotLeaving()
    {
        TemporaryWorkingDirectory dir;
        auto page = opened<ethernetOutPage>();
        auto* box = get<QLineEdit>(*page, "endPoint");
        box->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(box, "x");
        QWidget other;
        OutputCapture capture;
        // Showing a second window takes the activation from the page, so the box loses the focus
        // without the user having moved to another control.
        showAsOpened(other);
        const Output output = capture.take();
        QCOMPARE(output.out, QByteArray());
        // The box holds "x", and a real leave would have shown the hint, so a hidden hint confirms
        // that no leave was handled.
        QVERIFY(!get<QLabel>(*page, "endpointL")->isVisible());
    }

    // A box has no maximum length: a long stored text comes back whole.
    void longTextKeptWhole()
    {
        TemporaryWorkingDirectory dir;
        // QLineEdit cuts texts at 32767 characters by default. 100000 is well above that, so the
        // test fails if a page keeps the default limit.
        const std::string longText(100000, 'x');
        QVERIFY(saveEthernetInConfig("settings.db", {longText, "", "", "", 0}));
        auto page = opened<ethernetSettingsPage>();
        QCOMPARE(get<QLineEdit>(*page, "ipAddress")->text().size(), qsizetype(longText.size()));
        // Saving the untouched page checks the way back as well: the row must still hold all
        // 100000 characters.
        clickSave(*page);
        EthernetInConfig stored;
        QVERIFY(loadEthernetInConfig("settings.db", stored, true));
        QCOMPARE(stored.ip_address.size(), longText.size());
    }

    void passcodeIsMasked()
    {
        TemporaryWorkingDirectory dir;
        {
            auto page = opened<WiFisettingsPage>();
            typeAndLeave(*page, "password", "se cret");
            auto* box = get<QLineEdit>(*page, "password");
            QCOMPARE(box->echoMode(), QLineEdit::Password);
            // "se cret" has seven characters, the space included, and each one shows as one mask
            // character.
            QCOMPARE(box->displayText().size(), 7);
            QVERIFY(!box->displayText().contains('s') && !box->displayText().contains(' '));
            QVERIFY(get<QLabel>(*page, "passcodeL")->isVisible());
            clickSave(*page);
        }
        WiFiConfig stored;
        QVERIFY(loadWiFiConfig("settings.db", stored, true));
        QCOMPARE(stored.password, std::string("se cret"));
        // The raw column must differ from the typed text, although loadWiFiConfig has just
        // returned that text. The passcode is not stored as plain text.
        QVERIFY(readRow("wifi_config", {"password"}) != QStringList{"se cret"});

        auto page = opened<WiFisettingsPage>();
        auto* box = get<QLineEdit>(*page, "password");
        QCOMPARE(box->text(), QString("se cret"));
        QCOMPARE(box->echoMode(), QLineEdit::Password);
        // Seven times the same character: the mask gives away the length but no letter.
        QCOMPARE(box->displayText(), QString(7, box->displayText().at(0)));
    }

    void loraChannelIsText()
    {
        TemporaryWorkingDirectory dir;
        {
            auto page = opened<loraSettingsPage>();
            typeAndLeave(*page, "channel", "07");
            typeAndLeave(*page, "port", " 42x");
            clickSave(*page);
        }
        // The channel keeps its leading zero, which a number would lose by turning 07 into 7. The
        // port is read as a number: from " 42x" the blank and the trailing letter are dropped and
        // 42 is stored.
        QCOMPARE(readRow("lora_config", {"channel", "port"}), (QStringList{"07", "42"}));
        auto page = opened<loraSettingsPage>();
        QCOMPARE(get<QLineEdit>(*page, "channel")->text(), QString("07"));
        QCOMPARE(get<QLineEdit>(*page, "port")->text(), QString("42"));
    }

    void loraHiddenControlsNeverShow()
    {
        TemporaryWorkingDirectory dir;
        QVERIFY(saveLoRaConfig("settings.db", {"g", "1", 5, 57600, "19.2k", "e", 3}));
        auto page = opened<loraSettingsPage>();
        for (const char* name : {"label2", "dBm", "label5", "label4", "baudRate", "label3", "airRate"}) {
            QWidget* control = get<QWidget>(*page, name);
            QVERIFY2(!control->isVisible(), name);
            // Without a focus policy the control cannot be reached by Tab or by a click either.
            QCOMPARE(control->focusPolicy(), Qt::NoFocus);
        }
        // Although never shown, these controls are still filled from the row, and SAVE writes
        // their values back. Stored settings therefore survive a visit to the page.
        QCOMPARE(get<QSpinBox>(*page, "dBm")->value(), 5);
        QCOMPARE(get<QComboBox>(*page, "baudRate")->currentText(), QString("57600"));
        QCOMPARE(get<QComboBox>(*page, "airRate")->currentText(), QString("19.2k"));
    }

    // A stored value the list does not hold leaves its initial item, which the
    // next SAVE stores; a stored power beyond the spin box takes the nearest bound.
    void loraUnmatchedValues_data()
    {
        QTest::addColumn<int>("txPower");
        QTest::addColumn<int>("baudRate");
        QTest::addColumn<QString>("airRate");
        QTest::addColumn<QStringList>("saved");
        // 600 is not in the baud rate list, so 9600 stays selected and is saved, while the
        // matching air rate is kept.
        QTest::newRow("baud 600") << 20 << 600 << "4.8k" << QStringList{"20", "9600", "4.8k"};
        // The match is exact: capitals here, or a trailing space in the next row, are enough to
        // miss the item and fall back to 2.4k.
        QTest::newRow("air rate in capitals") << 20 << 1200 << "2.4K" << QStringList{"20", "1200", "2.4k"};
        QTest::newRow("air rate with a space") << 20 << 1200 << "9.6k " << QStringList{"20", "1200", "2.4k"};
        QTest::newRow("power above 30") << 45 << 9600 << "2.4k" << QStringList{"30", "9600", "2.4k"};
        QTest::newRow("negative power") << -3 << 9600 << "2.4k" << QStringList{"0", "9600", "2.4k"};
    }
    void loraUnmatchedValues()
    {
        QFETCH(int, txPower);
        QFETCH(int, baudRate);
        QFETCH(QString, airRate);
        QFETCH(QStringList, saved);
        TemporaryWorkingDirectory dir;
        QVERIFY(saveLoRaConfig("settings.db", {"", "", txPower, baudRate, airRate.toStdString(), "", 0}));
        auto page = opened<loraSettingsPage>();
        // Nothing is edited between opening and saving, so the row read back shows exactly what
        // loading put into the controls.
        clickSave(*page);
        QCOMPARE(readRow("lora_config", {"tx_power", "baud_rate", "air_rate"}), saved);
    }

    void rs232ChoicesRoundTrip()
    {
        TemporaryWorkingDirectory dir;
        {
            auto page = opened<rs232SettingsPage>();
            // The baud rate, parity and stop bits chosen here differ from those an unfilled page
            // holds (9600, NONE and 1), so a second page that failed to load them would be
            // noticed.
            get<QComboBox>(*page, "baudRate")->setCurrentText("115200");
            auto* dataBits = get<QSpinBox>(*page, "dataFrameUpdown");
            dataBits->setFocus();
            QTest::keyClick(dataBits, Qt::Key_Down);
            get<QComboBox>(*page, "parityCombo")->setCurrentText("ODD");
            get<QComboBox>(*page, "stopBitCombo")->setCurrentIndex(0);
            clickSave(*page);
        }
        QCOMPARE(readRow("serial_config", {"baud_rate", "data_bits", "parity", "stop_bits"}),
                 (QStringList{"115200", "7", "ODD", "0"}));
        auto page = opened<rs232SettingsPage>();
        QCOMPARE(get<QComboBox>(*page, "baudRate")->currentText(), QString("115200"));
        QCOMPARE(get<QSpinBox>(*page, "dataFrameUpdown")->value(), 7);
        QCOMPARE(get<QComboBox>(*page, "parityCombo")->currentText(), QString("ODD"));
        QCOMPARE(get<QComboBox>(*page, "stopBitCombo")->currentText(), QString("0"));
    }

    void rs232Lists()
    {
        TemporaryWorkingDirectory dir;
        auto page = opened<rs232SettingsPage>();
        auto* stop = get<QComboBox>(*page, "stopBitCombo");
        QCOMPARE(stop->count(), 2);
        QCOMPARE(stop->itemText(0), QString("0"));
        QCOMPARE(stop->itemText(1), QString("1"));
        auto* dataBits = get<QSpinBox>(*page, "dataFrameUpdown");
        QCOMPARE(dataBits->minimum(), 5);
        QCOMPARE(dataBits->maximum(), 9);
        dataBits->setFocus();
        // From 5 to 9 takes four steps, so six presses overshoot from any starting value. The box
        // must stop at 9 and not wrap round to 5.
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(dataBits, Qt::Key_Up);
        QCOMPARE(dataBits->value(), 9);
    }

    // The same rule as on the LoRa page: a list value without an exact match leaves the initial
    // item (NONE, 1 or 9600), and data bits outside 5 to 9 take the nearer bound, so 12 becomes 9
    // and 3 becomes 5.
    void rs232UnmatchedValues_data()
    {
        QTest::addColumn<int>("baudRate");
        QTest::addColumn<int>("dataBits");
        QTest::addColumn<QString>("parity");
        QTest::addColumn<int>("stopBits");
        QTest::addColumn<QStringList>("saved");
        QTest::newRow("parity in lower case") << 2400 << 6 << "odd" << 0 << QStringList{"2400", "6", "NONE", "0"};
        QTest::newRow("stop bits 2") << 2400 << 6 << "EVEN" << 2 << QStringList{"2400", "6", "EVEN", "1"};
        QTest::newRow("baud 600") << 600 << 5 << "EVEN" << 0 << QStringList{"9600", "5", "EVEN", "0"};
        QTest::newRow("data bits above 9") << 1200 << 12 << "NONE" << 1 << QStringList{"1200", "9", "NONE", "1"};
        QTest::newRow("data bits below 5") << 1200 << 3 << "NONE" << 1 << QStringList{"1200", "5", "NONE", "1"};
    }
    void rs232UnmatchedValues()
    {
        QFETCH(int, baudRate);
        QFETCH(int, dataBits);
        QFETCH(QString, parity);
        QFETCH(int, stopBits);
        QFETCH(QStringList, saved);
        TemporaryWorkingDirectory dir;
        QVERIFY(saveSerialConfig("settings.db", {baudRate, dataBits, parity.toStdString(), stopBits}));
        auto page = opened<rs232SettingsPage>();
        clickSave(*page);
        QCOMPARE(readRow("serial_config", {"baud_rate", "data_bits", "parity", "stop_bits"}), saved);
    }
};

// The moc file is included below because the class with Q_OBJECT is defined in this source file
// and not in a header.
QTEST_MAIN(PageSpecificsTest)
#include "page_specifics_test.moc"
