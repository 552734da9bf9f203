// SPDX-License-Identifier: MIT
// Route selection on the home page: every row of the route table, the
// re-check of the selected box, and the Ethernet exclusion.
#include "window_fixture.h"

#include "ui/controls/route_check_box.h"
#include "ui/controls/tile.h"
#include "ui/look/style.h"
#include "ui/window/route_arrow.h"
#include "ui/window/route_strip.h"

#include <QSet>
#include <QtTest>

using namespace Kelvaron;
using Names = QStringList;

namespace {

// These lists name every control the route test looks at. A name that a row leaves out of its
// expected lists is still checked, for the opposite state.
const Names allBoxes{"checkEthernet", "checkWifi", "checkLora", "check232", "checkCable"};
const Names allStrips{"fromRsA",     "fromRsB", "fromEthernetA", "fromEthernetB", "toEthernetA",
                      "toEthernetB", "toWiFi",  "toLoraA",       "toLoraB"};
// The names are lookup keys and must match the object names letter for letter, uneven capitals and
// spelling included.
const Names allArrows{"arrowFromrs", "arrowFromEthernet", "ArrowtoEhernetOut", "arrowToWifi", "arrowToLora"};
// Each box is followed by its tile, because the Ethernet exclusion disables both together.
const Names routeControls{"checkEthernet", "ethernetButton", "checkCable", "cableBtn", "checkWifi",
                          "wifiBtn",       "checkLora",      "loraBtn",    "check232", "rs232btn"};

// The state for RS232 to WIFI, shared by the rows that stay on the start route or come back to it.
const Names startChecked{"check232", "checkWifi"};
const Names startGreen{"fromRsA", "fromRsB", "toWiFi"};
const Names startArrows{"arrowFromrs", "arrowToWifi"};

}  // namespace

// The route test is driven by a table: a row gives the boxes to click and the complete state
// expected afterwards. The tile tests then check that an enabled tile opens its page and that a
// disabled one opens nothing. Each row and each test gets a new window, so every click sequence
// begins at RS232 to WIFI.
class RouteSelectionTest : public QObject {
    Q_OBJECT
private slots:
    void clicksGiveTheRoute_data();
    void clicksGiveTheRoute();
    void disabledTileOpensNoPage();
    void enabledTileOpensItsPage_data();
    void enabledTileOpensItsPage();
};

// Each row streams its values in the order of the columns declared here. A value left out or
// swapped would be taken for the wrong column or stop the test.
void RouteSelectionTest::clicksGiveTheRoute_data()
{
    QTest::addColumn<Names>("clicks");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<Names>("checked");
    QTest::addColumn<Names>("green");
    QTest::addColumn<Names>("arrows");
    QTest::addColumn<Names>("disabled");

    // No clicks, so this row pins down the state that all the others start from. Qt stores the
    // string literals as QString, which matches the column type.
    QTest::newRow("start: RS232 to Wi-Fi") << Names{} << "RS232"
                                           << "WIFI" << startChecked << startGreen << startArrows << Names{};
    // A plain check box would be unchecked by this click. The row demands that it stays checked,
    // so that the route never loses its output.
    QTest::newRow("Wi-Fi clicked again stays") << Names{"checkWifi"} << "RS232"
                                               << "WIFI" << startChecked << startGreen << startArrows << Names{};
    QTest::newRow("RS232 clicked again stays") << Names{"check232"} << "RS232"
                                               << "WIFI" << startChecked << startGreen << startArrows << Names{};
    // Only the output side changes: the RS232 box, strips and arrow stay as they were.
    QTest::newRow("LoRa") << Names{"checkLora"} << "RS232"
                          << "LORA" << Names{"check232", "checkLora"}
                          << Names{"fromRsA", "fromRsB", "toLoraA", "toLoraB"} << Names{"arrowFromrs", "arrowToLora"}
                          << Names{};
    QTest::newRow("LoRa clicked twice stays")
        << Names{"checkLora", "checkLora"} << "RS232"
        << "LORA" << Names{"check232", "checkLora"} << Names{"fromRsA", "fromRsB", "toLoraA", "toLoraB"}
        << Names{"arrowFromrs", "arrowToLora"} << Names{};
    // Ethernet cannot be both ends of the route, so choosing it as the output takes away the
    // input's box and tile.
    QTest::newRow("Ethernet out disables Ethernet in")
        << Names{"checkEthernet"} << "RS232"
        << "ETHERNET" << Names{"check232", "checkEthernet"} << Names{"fromRsA", "fromRsB", "toEthernetA", "toEthernetB"}
        << Names{"arrowFromrs", "ArrowtoEhernetOut"} << Names{"checkCable", "cableBtn"};
    // Leaving Ethernet as the output must lift the exclusion, so the disabled list is empty again
    // and the start state is back in full.
    QTest::newRow("Ethernet out, then Wi-Fi enables Ethernet in")
        << Names{"checkEthernet", "checkWifi"} << "RS232"
        << "WIFI" << startChecked << startGreen << startArrows << Names{};
    QTest::newRow("Ethernet out, then LoRa enables Ethernet in")
        << Names{"checkEthernet", "checkLora"} << "RS232"
        << "LORA" << Names{"check232", "checkLora"} << Names{"fromRsA", "fromRsB", "toLoraA", "toLoraB"}
        << Names{"arrowFromrs", "arrowToLora"} << Names{};
    // The second click lands on a disabled box, so the expected state equals that of the single
    // click on checkEthernet.
    QTest::newRow("Ethernet out, the disabled Ethernet in box takes no click")
        << Names{"checkEthernet", "checkCable"} << "RS232"
        << "ETHERNET" << Names{"check232", "checkEthernet"} << Names{"fromRsA", "fromRsB", "toEthernetA", "toEthernetB"}
        << Names{"arrowFromrs", "ArrowtoEhernetOut"} << Names{"checkCable", "cableBtn"};
    // The exclusion in the other direction: the input becomes ETHERNET, the output stays WIFI, and
    // the box and tile for Ethernet out are disabled.
    QTest::newRow("Ethernet in disables Ethernet out")
        << Names{"checkCable"} << "ETHERNET"
        << "WIFI" << Names{"checkCable", "checkWifi"} << Names{"fromEthernetA", "fromEthernetB", "toWiFi"}
        << Names{"arrowFromEthernet", "arrowToWifi"} << Names{"checkEthernet", "ethernetButton"};
    // Changing the output between two other choices must not lift the exclusion, which depends on
    // the input here.
    QTest::newRow("Ethernet in to LoRa") << Names{"checkCable", "checkLora"} << "ETHERNET"
                                         << "LORA" << Names{"checkCable", "checkLora"}
                                         << Names{"fromEthernetA", "fromEthernetB", "toLoraA", "toLoraB"}
                                         << Names{"arrowFromEthernet", "arrowToLora"}
                                         << Names{"checkEthernet", "ethernetButton"};
    QTest::newRow("Ethernet in, the disabled Ethernet out box takes no click")
        << Names{"checkCable", "checkEthernet"} << "ETHERNET"
        << "WIFI" << Names{"checkCable", "checkWifi"} << Names{"fromEthernetA", "fromEthernetB", "toWiFi"}
        << Names{"arrowFromEthernet", "arrowToWifi"} << Names{"checkEthernet", "ethernetButton"};
    // The input side releases the exclusion in the same way, by going back to RS232.
    QTest::newRow("Ethernet in, then RS232 enables Ethernet out")
        << Names{"checkCable", "check232"} << "RS232"
        << "WIFI" << startChecked << startGreen << startArrows << Names{};
    QTest::newRow("Ethernet in clicked again stays")
        << Names{"checkCable", "checkCable"} << "ETHERNET"
        << "WIFI" << Names{"checkCable", "checkWifi"} << Names{"fromEthernetA", "fromEthernetB", "toWiFi"}
        << Names{"arrowFromEthernet", "arrowToWifi"} << Names{"checkEthernet", "ethernetButton"};
}

// Runs once per row and checks the end state only, after all the clicks. The route strings, boxes,
// strips, arrows and enabled states are compared separately, so a display that disagrees with the
// stored route fails.
void RouteSelectionTest::clicksGiveTheRoute()
{
    QFETCH(Names, clicks);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(Names, checked);
    QFETCH(Names, green);
    QFETCH(Names, arrows);
    QFETCH(Names, disabled);

    Testing::WindowFixture f;
    QVERIFY(f.exposed);
    for (const QString& name : clicks)
        f.click(name.toLatin1());

    QCOMPARE(QString::fromStdString(_from), from);
    QCOMPARE(QString::fromStdString(_to), to);
    // Equality with contains() tests both directions: listed boxes must be checked and all others
    // unchecked. The name is the failure message, since the comparison alone would not tell which
    // box was wrong.
    for (const QString& name : allBoxes)
        QVERIFY2(f.find<RouteCheckBox>(name.toLatin1())->isChecked() == checked.contains(name), qPrintable(name));
    for (const QString& name : allStrips)
        QVERIFY2(f.find<RouteStrip>(name.toLatin1())->colour()
                     == (green.contains(name) ? Style::routeOn : Style::routeOff),
                 qPrintable(name));
    // Hidden must differ from listed, so a listed arrow has to be shown and an unlisted one
    // hidden. isHidden() looks at the arrow's own flag, whatever its parents do.
    for (const QString& name : allArrows)
        QVERIFY2(f.find<RouteArrow>(name.toLatin1())->isHidden() != arrows.contains(name), qPrintable(name));
    // The list holds the disabled controls, hence the inequality: enabled and listed at once is a
    // failure, and so is neither.
    for (const QString& name : routeControls)
        QVERIFY2(f.find(name.toLatin1())->isEnabled() != disabled.contains(name), qPrintable(name));
}

void RouteSelectionTest::disabledTileOpensNoPage()
{
    Testing::WindowFixture f;
    // Ethernet as the output disables cableBtn, so the click on that tile must leave the home page
    // in place.
    f.click("checkEthernet");
    f.click("cableBtn");
    QCOMPARE(f.shownPage()->objectName(), QString("homePage"));
    // The shown page alone would not reveal a page that was built but kept behind, so its absence
    // is checked as well.
    QVERIFY(!f.find("ethernetSettingsPage"));

    // This click has to come first: checkCable is disabled while Ethernet is the output. WIFI
    // frees it, checkCable then makes ETHERNET the input, and that disables ethernetButton.
    f.click("checkWifi");
    f.click("checkCable");
    f.click("ethernetButton");
    QCOMPARE(f.shownPage()->objectName(), QString("homePage"));
    QVERIFY(!f.find("ethernetOutPage"));
}

// Pairs each tile with the object name of its page. The input and output tiles for Ethernet lead
// to different pages, so mixing them up would fail here.
void RouteSelectionTest::enabledTileOpensItsPage_data()
{
    QTest::addColumn<QString>("tile");
    QTest::addColumn<QString>("page");
    QTest::newRow("ETHERNET OUT") << "ethernetButton"
                                  << "ethernetOutPage";
    QTest::newRow("ETHERNET IN") << "cableBtn"
                                 << "ethernetSettingsPage";
    QTest::newRow("WI-FI") << "wifiBtn"
                           << "WiFisettingsPage";
    QTest::newRow("LORA") << "loraBtn"
                          << "loraSettingsPage";
    QTest::newRow("RS232") << "rs232btn"
                           << "rs232SettingsPage";
    QTest::newRow("DEBUG") << "debugButton"
                           << "debug";
}

void RouteSelectionTest::enabledTileOpensItsPage()
{
    QFETCH(QString, tile);
    QFETCH(QString, page);
    Testing::WindowFixture f;
    // No box needs a click first, because all the route tiles are enabled on the start route.
    f.click(tile.toLatin1());
    QWidget* shown = f.shownPage();
    QVERIFY(shown);
    QCOMPARE(shown->objectName(), page);
    // A page opened from a tile fills the content area.
    QCOMPARE(shown->geometry(), f.find("mainPanel")->rect());
}

// Supplies main() with the application object the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(RouteSelectionTest)
#include "route_selection_test.moc"
