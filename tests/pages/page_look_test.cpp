// SPDX-License-Identifier: MIT
// How the pages look, at the scale factor the test runs at (1, and 2 in a second
// run): every control inside the page that fills the content area, hint labels
// over the right-hand part of their boxes, no other overlaps, the tab order;
// and pictures of every page for looking at (fresh, with a stored row and, on
// the DHCP pages, with the switch on, and with the status place showing its
// longest reports), saved under
// $KELVARON_SCREENSHOT_DIR/pages/ by page, state and scale.
#include "page_cases.h"
#include "page_test_support.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QtTest>

#include <fstream>

using namespace Kelvaron;
using namespace Kelvaron::Test;

namespace {

// Waits until the page looks the same in two pictures taken longer apart than
// an animation's frames, as when a sliding knob has come to rest.
void waitUntilStill(QWidget& page)
{
    QImage last = page.grab().toImage();
    const bool still = QTest::qWaitFor(
        [&] {
            QTest::qWait(50);
            QImage now = page.grab().toImage();
            const bool same = now == last;
            last = std::move(now);
            return same;
        },
        10000);
    QVERIFY2(still, "the page never came to rest");
}

void save(QWidget& page, const QString& name)
{
    const QString root = qEnvironmentVariable("KELVARON_SCREENSHOT_DIR");
    if (root.isEmpty())
        QSKIP("KELVARON_SCREENSHOT_DIR is not set");
    QDir dir(root + "/pages");
    QVERIFY(dir.mkpath("."));
    const qreal scale = page.devicePixelRatioF();
    const QPixmap picture = page.grab();
    QCOMPARE(picture.size(), page.size() * scale);
    QVERIFY(picture.save(dir.filePath(QStringLiteral("%1@%2x.png").arg(name).arg(scale))));
}

QRect onPage(QWidget& page, QWidget* control) { return QRect(control->mapTo(&page, QPoint(0, 0)), control->size()); }

// The visible controls of the page, panels left out (they only group).
QList<QWidget*> visibleControls(QWidget& page)
{
    QList<QWidget*> controls;
    for (QWidget* child : page.findChildren<QWidget*>()) {
        if (child->isVisible() && !child->objectName().isEmpty() && !child->objectName().startsWith("qt_")
            && !child->objectName().startsWith("static"))
            controls << child;
    }
    return controls;
}

// Pairs allowed to overlap: a hint label over its box, and the DHCP picture of
// the Ethernet output page, whose lower edge lies under the endpoint box and
// its hint label.
bool mayOverlap(const PageCase& page, const QString& a, const QString& b)
{
    for (const auto& [box, hint] : page.boxHints) {
        if ((a == box && b == hint) || (a == hint && b == box))
            return true;
    }
    const QStringList overImage{"endPoint", "endpointL"};
    return (a == "image" && overImage.contains(b)) || (b == "image" && overImage.contains(a));
}

}  // namespace

class PageLookTest : public QObject {
    Q_OBJECT

private slots:
    void controlsInsideWithoutOverlap_data() { addPageRows(); }
    void controlsInsideWithoutOverlap()
    {
        QFETCH(const PageCase*, page);
        TemporaryWorkingDirectory dir;
        QVERIFY(page->storeRow());  // every hint label of a filled box shows
        for (bool dhcpOn : {false, true}) {
            auto widget = page->make();
            showAsOpened(*widget);
            auto* dhcp = widget->findChild<QAbstractButton*>("dhcpSwitch");
            if (dhcpOn && !dhcp)
                continue;
            if (dhcpOn)
                dhcp->click();
            const QList<QWidget*> controls = visibleControls(*widget);
            for (QWidget* control : controls) {
                QVERIFY2(widget->rect().contains(onPage(*widget, control)), qPrintable(control->objectName()));
                for (QWidget* other : controls) {
                    if (other == control || mayOverlap(*page, control->objectName(), other->objectName()))
                        continue;
                    QVERIFY2(!onPage(*widget, control).intersects(onPage(*widget, other)),
                             qPrintable(control->objectName() + " overlaps " + other->objectName()));
                }
            }
        }
    }

    // A hint label lies on the right half of its box, inside the box's height,
    // and is drawn above it.
    void hintsOverRightOfBox_data() { addPageRows(); }
    void hintsOverRightOfBox()
    {
        QFETCH(const PageCase*, page);
        TemporaryWorkingDirectory dir;
        auto widget = page->make();
        showAsOpened(*widget);
        for (const auto& [boxName, hintName] : page->boxHints) {
            auto* box = widget->findChild<QLineEdit*>(boxName);
            auto* hint = widget->findChild<QLabel*>(hintName);
            QVERIFY(box && hint);
            const QRect boxRect = onPage(*widget, box);
            const QRect hintRect = onPage(*widget, hint);
            QVERIFY2(hintRect.left() >= boxRect.center().x(), hintName);
            QVERIFY2(hintRect.right() <= boxRect.right() + boxRect.width() / 10, hintName);
            QVERIFY2(hintRect.top() >= boxRect.top() && hintRect.bottom() <= boxRect.bottom(), hintName);
            QVERIFY2(hint->fontMetrics().horizontalAdvance(hint->text()) <= hint->width(), hintName);
            const QObjectList& siblings = box->parentWidget()->children();
            QVERIFY2(siblings.indexOf(hint) > siblings.indexOf(box), hintName);
        }
    }

    // Tab from the first control of the tab order visits the order once round.
    void tabOrder_data()
    {
        QTest::addColumn<const PageCase*>("page");
        QTest::addColumn<bool>("dhcpOn");
        QTest::addColumn<QStringList>("order");
        const auto row = [](const char* page, bool dhcpOn, const QStringList& order) {
            for (const PageCase& c : pageCases()) {
                if (QLatin1String(c.name) == QLatin1String(page))
                    QTest::addRow("%s%s", page, dhcpOn ? " DHCP" : "") << &c << dhcpOn << order;
            }
        };
        row("ethernetSettingsPage", false, {"subnetmask", "ipAddress", "defaultgateway", "dns", "saveDataBtn", "port"});
        row("ethernetOutPage", false,
            {"dhcpSwitch", "subnetmask", "ipAddress", "defaultgateway", "dns", "saveDataBtn", "endPoint", "port"});
        row("ethernetOutPage", true, {"dhcpSwitch", "saveDataBtn", "endPoint", "port"});
        row("WiFisettingsPage", false,
            {"saveDataBtn", "dhcpSwitch", "ssid", "password", "endPoint", "port", "subnetmask", "ipAddress",
             "defaultgateway", "dns"});
        row("WiFisettingsPage", true, {"saveDataBtn", "dhcpSwitch", "ssid", "password", "endPoint", "port"});
        row("loraSettingsPage", false, {"channel", "gatewayAddress", "saveDataBtn", "endPoint", "port"});
        row("rs232SettingsPage", false, {"baudRate", "dataFrameUpdown", "parityCombo", "stopBitCombo", "saveDataBtn"});
    }
    void tabOrder()
    {
        QFETCH(const PageCase*, page);
        QFETCH(bool, dhcpOn);
        QFETCH(QStringList, order);
        TemporaryWorkingDirectory dir;
        auto widget = page->make();
        showAsOpened(*widget);
        if (dhcpOn)
            widget->findChild<QAbstractButton*>("dhcpSwitch")->setChecked(true);
        widget->findChild<QWidget*>(order.front())->setFocus(Qt::TabFocusReason);
        QStringList visited;
        for (qsizetype i = 0; i < order.size(); ++i) {
            QWidget* focused = QApplication::focusWidget();
            // A spin box's focus sits on its inner line edit.
            while (focused && focused->objectName().isEmpty())
                focused = focused->parentWidget();
            visited << (focused ? focused->objectName() : QString());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(visited, order);
        QCOMPARE(QApplication::focusWidget(), widget->findChild<QWidget*>(order.front()));  // round again
    }

    // The status place, holding the longest texts of a load and a save on a
    // file that is no database, lies inside the page, shows them whole and
    // covers no control, in either state of the DHCP switch.
    void statusPlaceCoversNothing_data() { addPageRows(); }
    void statusPlaceCoversNothing()
    {
        QFETCH(const PageCase*, page);
        TemporaryWorkingDirectory dir;
        std::ofstream("settings.db") << "these are notes, not settings\n";
        auto widget = page->make();
        showAsOpened(*widget);
        auto* status = widget->findChild<QLabel*>("saveStatusL");
        QVERIFY(status);
        const auto checkPlace = [&](const QString& picture) {
            QVERIFY(status->isVisible());
            QVERIFY2(status->heightForWidth(status->width()) <= status->height(), qPrintable(status->text()));
            QVERIFY(widget->rect().contains(onPage(*widget, status)));
            for (QWidget* control : visibleControls(*widget)) {
                if (control != status)
                    QVERIFY2(!onPage(*widget, status).intersects(onPage(*widget, control)),
                             qPrintable("the status covers " + control->objectName()));
            }
            save(*widget, picture);
        };
        checkPlace(QStringLiteral("%1-not-read").arg(page->name));
        clickSave(*widget);
        checkPlace(QStringLiteral("%1-not-saved").arg(page->name));
        if (auto* dhcp = widget->findChild<QAbstractButton*>("dhcpSwitch")) {
            dhcp->click();
            waitUntilStill(*widget);  // the knob has finished sliding
            checkPlace(QStringLiteral("%1-not-saved-dhcp").arg(page->name));
        }
        QFile::remove("settings.db");
        clickSave(*widget);
        checkPlace(QStringLiteral("%1-saved").arg(page->name));
    }

    void pictures_data() { addPageRows(); }
    void pictures()
    {
        QFETCH(const PageCase*, page);
        TemporaryWorkingDirectory dir;
        {
            auto fresh = page->make();
            showAsOpened(*fresh);
            save(*fresh, QStringLiteral("%1-fresh").arg(page->name));
        }
        QVERIFY(page->storeRow());
        auto loaded = page->make();
        showAsOpened(*loaded);
        save(*loaded, QStringLiteral("%1-stored").arg(page->name));
        if (auto* dhcp = loaded->findChild<QAbstractButton*>("dhcpSwitch")) {
            dhcp->click();
            waitUntilStill(*loaded);  // the knob has finished sliding
            save(*loaded, QStringLiteral("%1-dhcp").arg(page->name));
        }
    }
};

QTEST_MAIN(PageLookTest)
#include "page_look_test.moc"
