// SPDX-License-Identifier: MIT
// A screen too small for the window at the toolkit's scale (1366 x 768 at
// 150 %, 640 x 480): the window is laid out at the largest scale that fits
// the screen's available area, fonts with it, and a drag keeps it whole on
// the screen. Run on the offscreen platform (800 x 600) at QT_SCALE_FACTOR=1.5.
#include "window_fixture.h"

#include "ui/look/design_units.h"
#include "ui/window/window_size.h"

#include <QScreen>
#include <QtTest>

using namespace Kelvaron;

class WindowFitTest : public QObject {
    Q_OBJECT
private slots:
    void fittingScale_data();
    void fittingScale();
    void windowFitsItsScreen();
};

void WindowFitTest::fittingScale_data()
{
    QTest::addColumn<QSize>("available");  // device-independent pixels
    QTest::addColumn<qreal>("scale");
    const QSize window = dipSize(designWindowSize);  // 607 x 539 at scale 1
    QTest::newRow("room to spare") << QSize(1920, 1040) << 1.0;
    QTest::newRow("exactly the window") << window << 1.0;
    QTest::newRow("1366 x 768 at 150 %") << QSize(911, 512) << 512.0 / 539;
    QTest::newRow("640 x 480") << QSize(640, 480) << 480.0 / 539;
    QTest::newRow("1920 x 1080 at 200 %, taskbar") << QSize(960, 516) << 516.0 / 539;
    QTest::newRow("narrow") << QSize(500, 1000) << 500.0 / 607;
}

void WindowFitTest::fittingScale()
{
    QFETCH(QSize, available);
    QFETCH(qreal, scale);
    QCOMPARE(Kelvaron::fittingScale(available, dipSize(designWindowSize)), scale);
}

void WindowFitTest::windowFitsItsScreen()
{
    QCOMPARE(qgetenv("QT_SCALE_FACTOR"), QByteArray("1.5"));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(area.height() < dipSize(designWindowSize).height());  // the case this is about
    const qreal scale = fitLayoutToScreen(designWindowSize);
    QVERIFY(scale < 1);
    Testing::WindowFixture f;
    QVERIFY(f.exposed);
    QVERIFY2(f.window->width() <= area.width() && f.window->height() <= area.height(),
             qPrintable(QString("%1 x %2 in %3 x %4")
                            .arg(f.window->width())
                            .arg(f.window->height())
                            .arg(area.width())
                            .arg(area.height())));
    QVERIFY2(f.window->height() >= area.height() - 2 || f.window->width() >= area.width() - 2,
             qPrintable(QString("%1 x %2").arg(f.window->width()).arg(f.window->height())));  // the largest that fits
    // CONFIGURE and the port list inside the window, not cut.
    for (const char* name : {"configBtn", "comports"}) {
        const QRect control(f.find(name)->mapTo(f.window.get(), QPoint()), f.find(name)->size());
        QVERIFY2(f.window->rect().contains(control), name);
    }
    QCOMPARE(f.find("configBtn")->font().pointSizeF(), 9 * scale);

    // A drag towards the corner stops where the whole window is still on the screen.
    f.window->move(area.topLeft());
    QWidget* bar = f.find("topBar");
    const QPoint from(bar->width() / 2, bar->height() / 2);
    QTest::mousePress(bar, Qt::LeftButton, {}, from);
    QTest::mouseMove(bar, from + QPoint(400, 400));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, from + QPoint(400, 400));
    QVERIFY2(area.contains(f.window->frameGeometry()),
             qPrintable(QString("%1,%2").arg(f.window->x()).arg(f.window->y())));
    QCOMPARE(f.window->frameGeometry().bottom(), area.bottom());
}

QTEST_MAIN(WindowFitTest)
#include "window_fit_test.moc"
