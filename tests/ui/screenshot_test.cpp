// SPDX-License-Identifier: MIT
// Renders the home page and the debug page of the real window to PNG files
// (in KELVARON_SCREENSHOT_DIR) and checks a few pixels, so a broken paint fails.
// Run at the scale the environment sets (QT_SCALE_FACTOR); the files are named by it.
#include "window_fixture.h"

#include "ui/look/design_units.h"
#include "ui/look/style.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QWindow>
#include <QtTest>

using namespace Kelvaron;

namespace {

struct Probe {
    const char* what;
    QPoint designPoint;  // in the window, design units
    QColor expected;
};

QColor pixelAt(const QImage& image, QPoint designPoint)
{
    const QPointF dipPoint(dipF(designPoint.x()), dipF(designPoint.y()));
    return image.pixelColor((dipPoint * image.devicePixelRatio()).toPoint());
}

void checkAndSave(QWidget* window, const QString& name, std::initializer_list<Probe> probes)
{
    const QImage image = window->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    QCOMPARE(image.size(), (QSizeF(607, 539) * ratio).toSize());
    const QString dir = qEnvironmentVariable("KELVARON_SCREENSHOT_DIR", QDir::tempPath());
    QDir().mkpath(dir);
    const QString file = QString("%1/%2-%3x.png").arg(dir, name).arg(ratio);
    QVERIFY2(image.save(file), qPrintable(file));
    for (const Probe& probe : probes)
        QVERIFY2(pixelAt(image, probe.designPoint) == probe.expected,
                 qPrintable(QString("%1: %2 in %3").arg(probe.what, pixelAt(image, probe.designPoint).name(), file)));
}

// Offsets of the page panel in the window.
constexpr QPoint panel{12, 52};

}  // namespace

class ScreenshotTest : public QObject {
    Q_OBJECT
private slots:
    void homePage();
    void debugPage();
    void successAndHover();
    void deviceVerdicts();
};

void ScreenshotTest::homePage()
{
    Testing::WindowFixture f;
    QVERIFY(f.exposed);
    checkAndSave(f.window.get(), "home",
                 {
                     {"window background right of the home page", panel + QPoint(862, 300), QColor(20, 20, 20)},
                     {"top bar", QPoint(400, 4), QColor(30, 30, 30)},
                     {"green RS232 line", panel + QPoint(214, 394), QColor(0, 128, 0)},
                     {"grey Ethernet out line", panel + QPoint(215, 282), QColor(50, 50, 50)},
                     {"checked RS232 box", panel + QPoint(-2 + 5, 519) + QPoint(205 + 10, 76 + 10), QColor(0, 192, 0)},
                     {"unchecked LoRa box", panel + QPoint(-2, 4) + QPoint(735 + 10, 55 + 10), QColor(125, 137, 149)},
                     {"tile body", panel + QPoint(-2, 4) + QPoint(332 + 12, 17 + 55), QColor(30, 30, 30)},
                     {"CONFIGURE button", QPoint(721 + 8, 754 + 21), QColor(0, 0, 139)},
                 });
}

void ScreenshotTest::debugPage()
{
    Testing::WindowFixture f;
    f.click("debugButton");
    for (int i = 0; i < 60; ++i)
        f.window->updateText(QString("{\"status\":\"SAVED\",\"line\":%1} device reply text\n").arg(i));
    // The text is taller than the box: the vertical scroll bar shows.
    QScrollBar* bar = f.find<QPlainTextEdit>("debugText")->verticalScrollBar();
    QTRY_VERIFY(bar->isVisible());
    checkAndSave(f.window.get(), "debug",
                 {
                     {"window background", panel + QPoint(400, 10), QColor(20, 20, 20)},
                     {"top bar", QPoint(400, 4), QColor(30, 30, 30)},
                     {"text box", panel + QPoint(700, 600), QColor(30, 30, 30)},
                 });
    // The bar is flat: its groove (below the up arrow) and its handle (at the
    // bottom, above the down arrow) are each one colour from edge to edge.
    const QImage image = f.window->grab().toImage();
    const QPoint origin = bar->mapTo(f.window.get(), QPoint(0, 0));
    const auto at = [&](int x, int y) {
        return image.pixelColor((QPointF(origin + QPoint(x, y)) * image.devicePixelRatio()).toPoint());
    };
    for (int x = 0; x < bar->width(); ++x) {
        QCOMPARE(at(x, bar->width() + 4), Style::scrollGroove);
        QCOMPARE(at(x, bar->height() - bar->width() - 4), Style::scrollHandle);
    }
}

// "CONFIGURED!" in the device box, Ethernet out chosen (Ethernet in disabled) and the mouse over the LoRa tile.
void ScreenshotTest::successAndHover()
{
    Testing::WindowFixture f;
    f.click("checkEthernet");
    f.window->successShow();
    QApplication::setActiveWindow(f.window.get());
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    // Through the window, which maps the point right at every scale.
    QWindow* window = f.window->windowHandle();
    QTest::mouseMove(window, QPoint(5, 300));
    QTest::mouseMove(window, f.find("loraBtn")->mapTo(f.window.get(), QPoint(20, 60)));
    QTRY_VERIFY(f.find("loraBtn")->underMouse());
    // The fade to the hover colour has ended: the tile shows that colour.
    const QPoint hoveredTile = panel + QPoint(-2, 4) + QPoint(614 + 12, 17 + 100);
    QTRY_VERIFY_WITH_TIMEOUT(pixelAt(f.window->grab().toImage(), hoveredTile) == QColor(0, 0, 192), 10000);
    checkAndSave(f.window.get(), "home-configured",
                 {
                     {"tile under the mouse", hoveredTile, QColor(0, 0, 192)},
                     {"green Ethernet out line", panel + QPoint(215, 282), QColor(0, 128, 0)},
                     {"grey Wi-Fi line", panel + QPoint(420, 150), QColor(50, 50, 50)},
                 });
}

// The device's refusal and its silence, where CONFIGURED! shows.
void ScreenshotTest::deviceVerdicts()
{
    Testing::WindowFixture f;
    f.window->refusalShow("NOT SAVED");
    checkAndSave(f.window.get(), "home-refused", {});
    f.window->noAnswerShow();
    checkAndSave(f.window.get(), "home-no-answer", {});
}

QTEST_MAIN(ScreenshotTest)
#include "screenshot_test.moc"
