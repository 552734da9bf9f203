// SPDX-License-Identifier: MIT
#include "ui/window/home_page.h"

#include "ui/controls/action_button.h"
#include "ui/controls/route_check_box.h"
#include "ui/controls/status_label.h"
#include "ui/controls/text_label.h"
#include "ui/controls/tile.h"
#include "ui/look/anchor_layout.h"
#include "ui/look/design_units.h"
#include "ui/look/style.h"
#include "ui/window/route_arrow.h"
#include "ui/window/route_strip.h"

#include <QPainter>
#include <QTimer>

namespace Kelvaron {

namespace {

// Builds the home page's widgets and places them on a fixed design canvas: two rows of tiles, the
// device box between them and the strips that join them. The constructor makes the panels first;
// the build methods then fill them and store the pointers from which setUpRouteSelection makes the
// table that drives route changes. No route is selected when construction ends: strips are grey,
// arrows and verdict labels hidden, until showRoute checks the first boxes. Clicks on tiles and
// the debug button leave as signals. Several widgets overlap, so stacking order decides which is
// seen and which is clicked.
constexpr QSize canvas{850, 684};

// Widgets listed first lie in front (raised last).
void stackFrontToBack(std::initializer_list<QWidget*> widgets)
{
    // raise() puts a widget above all its siblings, so the last one raised wins; walking backwards
    // leaves the first listed on top. It reorders only widgets that share a parent.
    for (auto it = std::rbegin(widgets); it != std::rend(widgets); ++it)
        (*it)->raise();
}

QWidget* makePanel(const char* name, QWidget* parent)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    return panel;
}

// The device box: a panel with a single-line border.
class BoxPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(QPen(Style::deviceBoxBorder, 1));
        // A pen 1 wide is centred on its path, so the half-unit inset keeps the whole stroke
        // inside the widget. At a width of 284 the path runs from 0.5 to 283.5 and the stroke ends
        // exactly at 0 and 284.
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

}  // namespace

// The order matters: the builders need the panels, and the route table copies the pointers the
// builders store, which have no initial value before that. No signal is connected until all the
// widgets exist.
homePage::homePage(QWidget* parent) : QWidget(parent)
{
    setObjectName("homePage");
    setAccessibleName("Home");
    Style::setBackground(this, Style::background);

    auto* layout = new AnchorLayout(canvas, this);
    panel3 = makePanel("panel3", this);
    panel2 = makePanel("panel2", this);
    panel1 = new BoxPanel(this);
    panel1->setObjectName("panel1");
    layout->place(panel3, QRect(-2, 519, 874, 157), Anchor::TopLeft);
    // The row is wider than the canvas: it starts 2 left of it and ends at 872, past the page's
    // 850, where the page clips it.
    layout->place(panel2, QRect(-2, 4, 874, 163), Anchor::TopLeft);
    layout->place(panel1, QRect(283, 246, 284, 206), Anchor::TopLeft);

    buildDestinationRow();
    buildSourceRow();
    buildDeviceBox();
    buildLines();
    setUpRouteSelection();
    connectTiles();

    configTimer = new QTimer(this);
    configTimer->setObjectName("configTimer");
    // The timer repeats until configTimer_Tick stops it. Left running, it would make
    // showConfigured skip its start, and the next message would vanish before its full time.
    configTimer->setInterval(2000);
    // A coarse timer may be off by 5 per cent, here 100 ms either way.
    configTimer->setTimerType(Qt::PreciseTimer);
    connect(configTimer, &QTimer::timeout, this, &homePage::configTimer_Tick);
}

void homePage::buildDestinationRow()
{
    auto* layout = new AnchorLayout(QSize(874, 163), panel2);
    const auto check = [&](const char* name, int x, const char* accessible) {
        auto* box = new RouteCheckBox(panel2);
        box->setObjectName(name);
        box->setAccessibleName(accessible);
        // Positions are relative to panel2, not to the page: y 55 here is y 59 on the page.
        layout->place(box, QRect(x, 55, 20, 20), Anchor::TopLeft);
        return box;
    };
    const auto tile = [&](const char* name, const char* text, const char* icon, int x, qreal points) {
        auto* t = new Tile(text, icon, panel2);
        t->setObjectName(name);
        t->setFont(Style::font(Style::Face::SegoeUILight, points));
        layout->place(t, QRect(x, 17, 160, 111), Anchor::TopLeft);
        return t;
    };
    checkEthernet = check("checkEthernet", 205, "Route destination: Ethernet out");
    checkWifi = check("checkWifi", 447, "Route destination: Wi-Fi");
    checkLora = check("checkLora", 735, "Route destination: LoRa");
    wifiBtn = tile("wifiBtn", "WI-FI", ":/icons/wifi.svg", 332, 11.75);
    wifiBtn->setAccessibleName("Wi-Fi settings");
    loraBtn = tile("loraBtn", "LORA", ":/icons/radio-mast.svg", 614, 12.75);
    loraBtn->setAccessibleName("LoRa settings");
    ethernetButton = tile("ethernetButton", "ETHERNET OUT", ":/icons/ethernet-socket.svg", 77, 10);
    ethernetButton->setAccessibleName("Ethernet out settings");
    // Each box lies within its tile: checkEthernet spans x 205 to 225 in a tile from 77 to 237.
    // Behind the tile it would be covered, and its clicks would open the settings instead.
    stackFrontToBack({checkEthernet, checkWifi, checkLora, wifiBtn, loraBtn, ethernetButton});
}

void homePage::buildSourceRow()
{
    auto* layout = new AnchorLayout(QSize(874, 157), panel3);
    checkCable = new RouteCheckBox(panel3);
    checkCable->setObjectName("checkCable");
    checkCable->setAccessibleName("Route source: Ethernet in");
    layout->place(checkCable, QRect(735, 60, 20, 20), Anchor::TopLeft);
    check232 = new RouteCheckBox(panel3);
    check232->setObjectName("check232");
    check232->setAccessibleName("Route source: RS232");
    layout->place(check232, QRect(205, 76, 20, 20), Anchor::TopLeft);

    cableBtn = new Tile("ETHERNET IN", ":/icons/ethernet-cable.svg", panel3);
    cableBtn->setObjectName("cableBtn");
    cableBtn->setAccessibleName("Ethernet in settings");
    cableBtn->setFont(Style::font(Style::Face::SegoeUILight, 11.75));
    layout->place(cableBtn, QRect(590, 23, 208, 117), Anchor::TopLeft);
    rs232btn = new Tile("RS232", ":/icons/serial-connector.svg", panel3);
    rs232btn->setObjectName("rs232btn");
    rs232btn->setAccessibleName("RS232 settings");
    rs232btn->setFont(Style::font(Style::Face::SegoeUILight, 11.75));
    layout->place(rs232btn, QRect(77, 29, 160, 111), Anchor::TopLeft);
    // As in the destination row, the boxes must stay in front of the tiles that surround them.
    stackFrontToBack({checkCable, check232, cableBtn, rs232btn});
}

void homePage::buildDeviceBox()
{
    auto* layout = new AnchorLayout(QSize(284, 206), panel1);
    configL = new StatusLabel("CONFIGURED", Style::font(Style::Face::YaHeiLight, 10), Style::accentGreen, panel1);
    configL->setObjectName("configL");
    layout->place(configL, QRect(73, 57, 137, 27), Anchor::TopLeft, Sizing::ToContent);
    // An explicit hide is needed: a child that was not hidden appears together with its parent.
    // showConfigured sets the final text when it shows the label.
    configL->hide();
    // The device's other verdicts, where CONFIGURED! shows; centred across the
    // box, as they are longer.
    answerL = new StatusLabel("", Style::font(Style::Face::YaHeiLight, 9), Style::pageStatusProblem, panel1);
    answerL->setObjectName("answerL");
    answerL->setAlignment(Qt::AlignCenter);
    answerL->setWordWrap(true);
    // Leaves 8 on either side of the 284 wide box. The area covers configL's place, so the methods
    // that show one label have to mind the other.
    layout->place(answerL, QRect(8, 46, 268, 44), Anchor::TopLeft);
    answerL->hide();

    debugButton = new ActionButton("DEBUG", ":/icons/insect.svg", QSize(20, 20), panel1);
    debugButton->setObjectName("debugButton");
    debugButton->setAccessibleName("Debug: the device's replies");
    debugButton->setLook(Style::debugButton);
    layout->place(debugButton, QRect(79, 150, 127, 42), Anchor::TopLeft);

    const QFont portFont = Style::font(Style::Face::JhengHeiUI, 11.5);
    // The captions stay fixed after this, so no member keeps them; panel1 is their parent and
    // deletes them.
    const auto label = [&](const char* name, const char* text, QRect rect, const QColor& colour) {
        auto* l = new TextLabel(text, portFont, colour, panel1);
        l->setObjectName(name);
        layout->place(l, rect, Anchor::TopLeft, Sizing::ToContent);
        return l;
    };
    auto* label8 = label("label8", "OUT", QRect(113, 11, 62, 29), Style::portLabel);
    auto* label7 = label("label7", "IN", QRect(8, 132, 39, 29), Style::portLabel);
    auto* label6 = label("label6", "IN", QRect(231, 132, 39, 29), Style::portLabel);
    auto* label5 = label("label5", "OUT", QRect(214, 22, 62, 29), Style::portLabel);
    auto* label1 = label("label1", "OUT", QRect(8, 22, 62, 29), Style::portLabel);
    auto* label2 = label("label2", "KELVARON", QRect(82, 88, 124, 29), Style::productLabel);
    stackFrontToBack({configL, answerL, debugButton, label8, label7, label6, label5, label1, label2});
}

void homePage::buildLines()
{
    // The cast is unchecked: it relies on the constructor having given the page an AnchorLayout
    // before this runs.
    auto* layout = static_cast<AnchorLayout*>(this->layout());
    // Grey and without arrows: the window chooses the start route.
    const auto strip = [&](const char* name, QRect rect) {
        auto* s = new RouteStrip(Style::routeOff, this);
        s->setObjectName(name);
        layout->place(s, rect, Anchor::TopLeft);
        return s;
    };
    // A line that turns a corner takes two strips, A and B, which overlap at the bend: toEthernetA
    // covers y 277 to 287 and toEthernetB ends at 285. toWiFi runs straight from y 145 to the
    // box's top edge at 246, so one is enough.
    fromRsA = strip("fromRsA", QRect(154, 397, 10, 145));
    fromEthernetB = strip("fromEthernetB", QRect(566, 389, 127, 10));
    fromRsB = strip("fromRsB", QRect(154, 389, 130, 10));
    toEthernetA = strip("toEthernetA", QRect(145, 277, 139, 10));
    toEthernetB = strip("toEthernetB", QRect(145, 145, 10, 140));
    toWiFi = strip("toWiFi", QRect(415, 145, 11, 101));
    toLoraA = strip("toLoraA", QRect(566, 276, 133, 10));
    toLoraB = strip("toLoraB", QRect(691, 138, 10, 148));
    fromEthernetA = strip("fromEthernetA", QRect(691, 389, 10, 147));
    // Raising the strips also lifts them above the panels, which they overlap: toWiFi begins at y
    // 145 while panel2 reaches down to 167.
    stackFrontToBack(
        {fromRsA, fromEthernetB, fromRsB, toEthernetA, toEthernetB, toWiFi, toLoraA, toLoraB, fromEthernetA});

    // The rectangle is relative to the strip and larger than it. With x -13 and width 37 on a
    // strip 10 wide, only the arrow's columns 13 to 23 show.
    const auto arrow = [](const char* name, RouteStrip* holder, QRect rect) {
        auto* a = new RouteArrow(holder);
        a->setObjectName(name);
        a->setGeometry(dipRect(rect));  // strips keep their size: nothing to anchor
        a->hide();
        return a;
    };
    // Only upright strips carry an arrow, one for each end of a route; routeBoxChanged shows and
    // hides them.
    arrowFromrs = arrow("arrowFromrs", fromRsA, QRect(-13, 0, 37, 145));
    arrowFromEthernet = arrow("arrowFromEthernet", fromEthernetA, QRect(-14, 39, 39, 96));
    ArrowtoEhernetOut = arrow("ArrowtoEhernetOut", toEthernetB, QRect(-13, -2, 37, 145));
    arrowToWifi = arrow("arrowToWifi", toWiFi, QRect(-13, -22, 37, 145));
    arrowToLora = arrow("arrowToLora", toLoraB, QRect(-13, 8, 35, 100));
}

// The window opens the pages.
void homePage::connectTiles()
{
    // The two Ethernet tiles need separate values, though routeValue gives both the same name, so
    // that the receiver can tell which was clicked.
    const std::pair<Tile*, Interface> tiles[] = {
        {ethernetButton, Interface::EthernetOut},
        {cableBtn, Interface::EthernetIn},
        {loraBtn, Interface::Lora},
        {wifiBtn, Interface::WiFi},
        {rs232btn, Interface::Rs232},
    };
    // The interface is copied into the lambda, because this array is gone by the time a tile is
    // clicked.
    for (const auto& tile : tiles)
        connect(tile.first, &Tile::clicked, this, [this, which = tile.second] { emit settingsAsked(which); });
    connect(debugButton, &ActionButton::clicked, this, &homePage::debugAsked);
}

}  // namespace Kelvaron
