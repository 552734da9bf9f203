// SPDX-License-Identifier: MIT
// The five settings pages as the shared page tests see them: how to make one,
// its table and messages, every control's initial state, the row a SAVE on a
// fresh page stores, and a stored row with the way the page shows it.
#pragma once

#include "store/settings_store.h"
#include "ui/pages/ethernet_out_page.h"
#include "ui/pages/ethernet_settings_page.h"
#include "ui/pages/lora_settings_page.h"
#include "ui/pages/rs232_settings_page.h"
#include "ui/pages/wifi_settings_page.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QString>
#include <QStringList>
#include <QTest>

#include <memory>
#include <utility>
#include <vector>

namespace Kelvaron::Test {

// A control's state as the technician sees it: a box's text, a list's selected
// item, a spin box's value, "on" or "off" for a switch.
using ControlStates = std::vector<std::pair<const char*, QString>>;

// Everything the shared tests need to know about one page, so that a test body can run unchanged
// for each of them. The entries are filled with designated initializers, which must follow the
// order of the members here; a member with a default may be left out.
struct PageCase {
    // Labels the test data row in addPageRows, so a failure names the page it happened on.
    const char* name;
    // A plain function pointer, filled with an instance of the make template below. Each call
    // builds a new page that the caller owns, which lets a test hold two pages on one table.
    std::unique_ptr<SettingsPage> (*make)();
    const char* table;
    // The order counts: freshRow lists its values in this order and portColumn is an index into
    // it.
    QStringList columns;  // compared columns (the Wi-Fi passcode is sealed in the file)
    // Compared byte for byte, line ends included. The Ethernet out page's text goes on after its
    // line end with "LEFT!" and has no line end after that.
    QByteArray loaded;    // standard output of a successful load
    QByteArray loadFailed;
    QByteArray saved;
    QByteArray saveFailed;
    // In the form stateOf returns. Text boxes start empty, while lists and spin boxes already show
    // a value, such as 9600 for a baud rate.
    ControlStates initial;
    // One text for each entry of columns. It differs from initial where an empty box is stored as
    // a number: an empty port box gives "0".
    QStringList freshRow;
    // Writes to settings.db in the current directory, so a test has to enter its temporary
    // directory first. The result is the store's own success flag, to be checked before relying on
    // the row.
    bool (*storeRow)();
    // Listed by control and not by column, so the Wi-Fi entry can include the password box that
    // columns leaves out.
    ControlStates shown;                                        // how the page shows the stored row
    // Empty for a page without text boxes. A test that takes the first pair must therefore run on
    // rows made by addPageRows(true).
    std::vector<std::pair<const char*, const char*>> boxHints;  // every text box and its hint label
    // Every text box and the page's own leave handler for it.
    std::vector<std::pair<const char*, void (*)(SettingsPage&)>> leaveHandlers;
    // The hints of the boxes that hold text, in the order of boxHints. Spaces count as text: the
    // Ethernet out row has an end point of two spaces, so endpointL is listed, while its empty
    // subnet mask keeps subnetL out.
    QStringList hintsShown;  // those shown after loading the stored row
    // Null for a page without a port box, together with a portColumn of -1; check it before
    // looking the control up.
    const char* portBox = nullptr;
    // Zero-based index of the port in columns and freshRow. For Ethernet in, the four address
    // columns take 0 to 3, so the port is 4.
    int portColumn = -1;
    // The store's own report for this page's record in the working directory:
    // what the page is to show after a failed load or save there.
    LoadReport (*loadReport)() = nullptr;
    // Attempts a save of a default-constructed record, not of the values from storeRow, so calling
    // it is more than a query.
    SaveReport (*saveReport)() = nullptr;
};

// Record is deduced from the loader's own signature, so a table entry names only the function, and
// a loader cannot be paired with the wrong record type.
template <class Record>
LoadReport loadReportOf(LoadReport (*load)(const std::string&, Record&, bool))
{
    // Only a place for the loader to write to; it is dropped on return and just the report is
    // passed on.
    Record record;
    // The relative path makes this read the same file as storeRow, as long as the working
    // directory has not changed in between.
    return load("settings.db", record, true);
}

// Every hint label of the page in the order of boxHints, whether shown or not. Since hintsShown
// keeps the same order, a test can go through this list and look each name up there.
inline QStringList hintNames(const PageCase& c)
{
    QStringList names;
    // The box name is bound only because the pair has to be unpacked; the hint is what is
    // collected.
    for (const auto& [box, hint] : c.boxHints)
        names << hint;
    return names;
}

// Gives pages of different classes one common signature, which is what lets their addresses sit in
// PageCase::make. The page is handed over as its SettingsPage base, and its QObject ancestry
// provides the virtual destructor needed to delete it through that type.
template <class Page>
std::unique_ptr<SettingsPage> make()
{
    return std::make_unique<Page>();
}

// A page's leave handler, run on the page as the shared tests hold it.
template <class Page, void (Page::*handler)()>
void leave(SettingsPage& page)
{
    (static_cast<Page&>(page).*handler)();
}

// Turns a control into the text used in ControlStates by trying each supported class in turn. A
// qobject_cast of null gives null, so a control that was not found falls through to "?" and fails
// the comparison instead of crashing the test.
inline QString stateOf(QWidget* control)
{
    if (auto* box = qobject_cast<QLineEdit*>(control))
        return box->text();
    // The visible text and not the index, so the tables stay readable and an item that moves
    // within its list does not matter.
    if (auto* list = qobject_cast<QComboBox*>(control))
        return list->currentText();
    // Taken from the value, so a prefix or suffix shown in the spin box does not get into the
    // comparison.
    if (auto* spin = qobject_cast<QSpinBox*>(control))
        return QString::number(spin->value());
    // Only a checkable button has a state to report; an ordinary push button such as SAVE ends at
    // "?".
    if (auto* toggle = qobject_cast<QAbstractButton*>(control); toggle && toggle->isCheckable())
        return toggle->isChecked() ? "on" : "off";
    // No table entry uses this text, so an unsupported or absent control cannot match by accident.
    return "?";
}

// Changes the control to some other state, as an edit would.
inline void editControl(QWidget* control)
{
    // Each branch has to end in a state other than the present one. A list moves on one item and
    // wraps, so index 4 of 5 goes to 0; it needs at least two items to change, and an empty one
    // would divide by zero. A spin box jumps to its maximum, or to its minimum if it is already
    // there. Setting a line edit's text this way emits textChanged but not textEdited.
    if (auto* box = qobject_cast<QLineEdit*>(control))
        box->setText(box->text() + "edited");
    else if (auto* list = qobject_cast<QComboBox*>(control))
        list->setCurrentIndex((list->currentIndex() + 1) % list->count());
    else if (auto* spin = qobject_cast<QSpinBox*>(control))
        spin->setValue(spin->value() == spin->maximum() ? spin->minimum() : spin->maximum());
    else if (auto* toggle = qobject_cast<QAbstractButton*>(control))
        toggle->toggle();
}

// The one table behind the shared page tests. Test data rows keep pointers into it, so it is
// returned by reference and must not be copied for that purpose.
inline const std::vector<PageCase>& pageCases()
{
    // Built on the first call and kept until the program ends, so the addresses of its elements
    // stay valid for every test. Being const, it cannot grow and move them, and no test can alter
    // a case for the next one.
    static const std::vector<PageCase> cases{
        {
            .name = "ethernetSettingsPage",
            .make = make<ethernetSettingsPage>,
            .table = "ethernet_in_config",
            .columns = {"ip_address", "subnet_mask", "default_gateway", "dns", "port"},
            .loaded = "Ethernet config loaded and UI updated.\n",
            .loadFailed = "Failed to load Ethernet config.\n",
            .saved = "Ethernet config saved successfully.\n",
            .saveFailed = "Failed to save Ethernet config.\n",
            .initial = {{"ipAddress", ""}, {"subnetmask", ""}, {"defaultgateway", ""}, {"dns", ""}, {"port", ""}},
            .freshRow = {"", "", "", "", "0"},
            .storeRow =
                [] {
                    // Chosen to show that values survive unchanged: the address keeps its outer
                    // spaces, the DNS name holds a two-byte UTF-8 letter, and the port is
                    // negative. The empty gateway is the one box without a hint afterwards, so
                    // defaultgL is absent from hintsShown.
                    return saveEthernetInConfig("settings.db",
                                                {" 10.0.0.5 ", "255.255.255.0", "", "dns.caf\xc3\xa9", -1});
                },
            .shown = {{"ipAddress", " 10.0.0.5 "},
                      {"subnetmask", "255.255.255.0"},
                      {"defaultgateway", ""},
                      {"dns", "dns.caf\u00e9"},
                      {"port", "-1"}},
            .boxHints = {{"ipAddress", "ipL"},
                         {"subnetmask", "subnetL"},
                         {"defaultgateway", "defaultgL"},
                         {"dns", "dnsL"},
                         {"port", "portL_"}},
            .leaveHandlers = {{"ipAddress", leave<ethernetSettingsPage, &ethernetSettingsPage::ipAddress_Leave>},
                              {"subnetmask", leave<ethernetSettingsPage, &ethernetSettingsPage::subnetmask_Leave>},
                              {"defaultgateway",
                               leave<ethernetSettingsPage, &ethernetSettingsPage::defaultgateway_Leave>},
                              {"dns", leave<ethernetSettingsPage, &ethernetSettingsPage::dns_Leave>},
                              {"port", leave<ethernetSettingsPage, &ethernetSettingsPage::port_Leave>}},
            .hintsShown = {"ipL", "subnetL", "dnsL", "portL_"},
            .portBox = "port",
            .portColumn = 4,
            .loadReport = [] { return loadReportOf(&loadEthernetInConfigReported); },
            .saveReport = [] { return saveEthernetInConfigReported("settings.db", EthernetInConfig{}); },
        },
        {
            .name = "ethernetOutPage",
            .make = make<ethernetOutPage>,
            .table = "ethernet_config",
            .columns = {"ip_address", "subnet_mask", "default_gateway", "dns", "dhcp_enabled", "end_point", "port"},
            .loaded = "Ethernet config loaded and UI updated.\nLEFT!",
            .loadFailed = "Failed to load Ethernet config.\n",
            .saved = "Ethernet config saved successfully.\n",
            .saveFailed = "Failed to save Ethernet config.\n",
            .initial = {{"ipAddress", ""},
                        {"subnetmask", ""},
                        {"defaultgateway", ""},
                        {"dns", ""},
                        {"dhcpSwitch", "off"},
                        {"endPoint", ""},
                        {"port", ""}},
            .freshRow = {"", "", "", "", "0", "", "0"},
            .storeRow =
                [] {
                    // The values follow the order of columns. The port 70000 is above the 65535 a
                    // TCP port can have, yet it is expected back as typed. The empty subnet mask
                    // and the end point of two spaces show that only a truly empty box goes
                    // without its hint.
                    return saveEthernetOutConfig("settings.db",
                                                 {"192.168.1.2", "", "192.168.1.1", "8.8.8.8", false, "  ", 70000});
                },
            .shown = {{"ipAddress", "192.168.1.2"},
                      {"subnetmask", ""},
                      {"defaultgateway", "192.168.1.1"},
                      {"dns", "8.8.8.8"},
                      {"dhcpSwitch", "off"},
                      {"endPoint", "  "},
                      {"port", "70000"}},
            .boxHints = {{"ipAddress", "ipL"},
                         {"subnetmask", "subnetL"},
                         {"defaultgateway", "defaultgL"},
                         {"dns", "dnsL"},
                         {"endPoint", "endpointL"},
                         {"port", "portL_"}},
            .leaveHandlers = {{"ipAddress", leave<ethernetOutPage, &ethernetOutPage::ipAddress_Leave>},
                              {"subnetmask", leave<ethernetOutPage, &ethernetOutPage::subnetmask_Leave>},
                              {"defaultgateway", leave<ethernetOutPage, &ethernetOutPage::defaultgateway_Leave>},
                              {"dns", leave<ethernetOutPage, &ethernetOutPage::dns_Leave>},
                              {"endPoint", leave<ethernetOutPage, &ethernetOutPage::endPoint_Leave>},
                              {"port", leave<ethernetOutPage, &ethernetOutPage::port_Leave>}},
            .hintsShown = {"ipL", "defaultgL", "dnsL", "endpointL", "portL_"},
            .portBox = "port",
            .portColumn = 6,
            .loadReport = [] { return loadReportOf(&loadEthernetOutConfigReported); },
            .saveReport = [] { return saveEthernetOutConfigReported("settings.db", EthernetOutConfig{}); },
        },
        {
            .name = "WiFisettingsPage",
            .make = make<WiFisettingsPage>,
            .table = "wifi_config",
            .columns = {"ip_address", "subnet_mask", "default_gateway", "dns", "ssid", "dhcp_enabled", "end_point",
                        "port"},
            .loaded = "WiFi config loaded and UI updated.\n",
            .loadFailed = "Failed to load WiFi config.\n",
            .saved = "WiFi config saved successfully.\n",
            .saveFailed = "Failed to save WiFi config.\n",
            .initial = {{"ipAddress", ""},
                        {"subnetmask", ""},
                        {"defaultgateway", ""},
                        {"dns", ""},
                        {"ssid", ""},
                        {"password", ""},
                        {"dhcpSwitch", "off"},
                        {"endPoint", ""},
                        {"port", ""}},
            .freshRow = {"", "", "", "", "", "0", "", "0"},
            .storeRow =
                [] {
                    // The record has the passcode between the SSID and the DHCP flag, but columns
                    // skips it. The port is thus the ninth value here and still index 7 in
                    // columns. The spaces around the SSID and the passcode are part of the values
                    // and have to come back with them.
                    return saveWiFiConfig("settings.db", {"10.1.1.1", "255.0.0.0", "", "1.1.1.1", " my net ",
                                                          " p@ss w\xc3\xb6rd ", false, "server:1", 8080});
                },
            .shown = {{"ipAddress", "10.1.1.1"},
                      {"subnetmask", "255.0.0.0"},
                      {"defaultgateway", ""},
                      {"dns", "1.1.1.1"},
                      {"ssid", " my net "},
                      {"password", " p@ss w\u00f6rd "},
                      {"dhcpSwitch", "off"},
                      {"endPoint", "server:1"},
                      {"port", "8080"}},
            .boxHints = {{"ipAddress", "ipL"},
                         {"subnetmask", "subnetL"},
                         {"defaultgateway", "defaultgL"},
                         {"dns", "dnsL"},
                         {"ssid", "ssidL"},
                         {"password", "passcodeL"},
                         {"endPoint", "endpointL"},
                         {"port", "portL"}},
            .leaveHandlers = {{"ipAddress", leave<WiFisettingsPage, &WiFisettingsPage::ipAddress_Leave>},
                              {"subnetmask", leave<WiFisettingsPage, &WiFisettingsPage::subnetmask_Leave>},
                              {"defaultgateway", leave<WiFisettingsPage, &WiFisettingsPage::defaultgateway_Leave>},
                              {"dns", leave<WiFisettingsPage, &WiFisettingsPage::dns_Leave>},
                              {"ssid", leave<WiFisettingsPage, &WiFisettingsPage::ssid_Leave>},
                              {"password", leave<WiFisettingsPage, &WiFisettingsPage::password_Leave>},
                              {"endPoint", leave<WiFisettingsPage, &WiFisettingsPage::endPoint_Leave>},
                              {"port", leave<WiFisettingsPage, &WiFisettingsPage::port_Leave>}},
            .hintsShown = {"ipL", "subnetL", "dnsL", "ssidL", "passcodeL", "endpointL", "portL"},
            .portBox = "port",
            .portColumn = 7,
            .loadReport = [] { return loadReportOf(&loadWiFiConfigReported); },
            .saveReport = [] { return saveWiFiConfigReported("settings.db", WiFiConfig{}); },
        },
        {
            .name = "loraSettingsPage",
            .make = make<loraSettingsPage>,
            .table = "lora_config",
            .columns = {"gateway_address", "channel", "tx_power", "baud_rate", "air_rate", "end_point", "port"},
            .loaded = "LoRa config loaded and UI updated.\n",
            .loadFailed = "Failed to load LoRa config.\n",
            .saved = "LoRa config saved successfully.\n",
            .saveFailed = "Failed to save LoRa config.\n",
            .initial = {{"gatewayAddress", ""},
                        {"channel", ""},
                        {"dBm", "20"},
                        {"endPoint", ""},
                        {"port", ""},
                        {"baudRate", "9600"},
                        {"airRate", "2.4k"}},
            .freshRow = {"", "", "20", "9600", "2.4k", "", "0"},
            .storeRow =
                [] {
                    // The channel is text, so "07" must keep its leading zero. Power, baud rate
                    // and air rate all differ from the fresh page's 20, 9600 and 2.4k, so a load
                    // that left one of these controls untouched would show up.
                    return saveLoRaConfig("settings.db", {"gw-1", "07", 17, 19200, "9.6k", "", 42});
                },
            .shown = {{"gatewayAddress", "gw-1"},
                      {"channel", "07"},
                      {"dBm", "17"},
                      {"endPoint", ""},
                      {"port", "42"},
                      {"baudRate", "19200"},
                      {"airRate", "9.6k"}},
            .boxHints = {{"gatewayAddress", "defaultgL"},
                         {"channel", "channelL"},
                         {"endPoint", "endpointL"},
                         {"port", "portL_"}},
            .leaveHandlers = {{"gatewayAddress", leave<loraSettingsPage, &loraSettingsPage::gateway_Leave>},
                              {"channel", leave<loraSettingsPage, &loraSettingsPage::channel_leave>},
                              {"endPoint", leave<loraSettingsPage, &loraSettingsPage::endpoint_leave>},
                              {"port", leave<loraSettingsPage, &loraSettingsPage::port_Leave>}},
            .hintsShown = {"defaultgL", "channelL", "portL_"},
            .portBox = "port",
            .portColumn = 6,
            .loadReport = [] { return loadReportOf(&loadLoRaConfigReported); },
            .saveReport = [] { return saveLoRaConfigReported("settings.db", LoRaConfig{}); },
        },
        {
            .name = "rs232SettingsPage",
            .make = make<rs232SettingsPage>,
            .table = "serial_config",
            .columns = {"baud_rate", "data_bits", "parity", "stop_bits"},
            .loaded = "Serial config loaded and UI updated.\n",
            .loadFailed = "Failed to load serial config.\n",
            .saved = "Serial config saved successfully.\n",
            .saveFailed = "Failed to save serial config.\n",
            .initial = {{"baudRate", "9600"}, {"dataFrameUpdown", "8"}, {"parityCombo", "NONE"}, {"stopBitCombo", "1"}},
            .freshRow = {"9600", "8", "NONE", "1"},
            .storeRow =
                [] {
                    // Each of the four values differs from the fresh page's 9600, 8, NONE and 1,
                    // so a control the load passes over is noticed. This page has no text boxes,
                    // hence the empty hint and handler lists and the defaults for the port
                    // members.
                    return saveSerialConfig("settings.db", {115200, 7, "ODD", 0});
                },
            .shown = {{"baudRate", "115200"}, {"dataFrameUpdown", "7"}, {"parityCombo", "ODD"}, {"stopBitCombo", "0"}},
            .boxHints = {},
            .leaveHandlers = {},
            .hintsShown = {},
            .loadReport = [] { return loadReportOf(&loadSerialConfigReported); },
            .saveReport = [] { return saveSerialConfigReported("settings.db", SerialConfig{}); },
        },
    };
    return cases;
}

}  // namespace Kelvaron::Test

// Lets QTest carry the pointer in a data column and QFETCH read it back. The macro has to stand at
// global scope and ahead of the first use of the type, which is why the namespace is closed here
// and opened again below.
Q_DECLARE_METATYPE(const Kelvaron::Test::PageCase*)

namespace Kelvaron::Test {

// One data row per page, named after it: column "page".
inline void addPageRows(bool withTextBoxesOnly = false)
{
    // The column holds a pointer into the table from pageCases, so a test reads the shared case
    // itself and not a copy. The name "page" and the exact pointer type must match the QFETCH in
    // each test.
    QTest::addColumn<const PageCase*>("page");
    for (const PageCase& c : pageCases()) {
        // With the flag set, the RS232 page is left out because its boxHints is empty, which
        // leaves four rows of the five.
        if (!withTextBoxesOnly || !c.boxHints.empty())
            QTest::newRow(c.name) << &c;
    }
}

}  // namespace Kelvaron::Test
