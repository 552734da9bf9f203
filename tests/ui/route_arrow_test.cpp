// SPDX-License-Identifier: MIT
// The route arrows move only while the technician can see them: not while the
// window is minimised or hidden, nor behind another page.
#include "window_fixture.h"

#include "ui/window/route_arrow.h"

#include <QtTest>

using namespace Kelvaron;

namespace {

// Counts the paints of the arrows (each tick paints every arrow on screen).
class PaintCounter : public QObject {
public:
    explicit PaintCounter(const QList<RouteArrow*>& arrows)
    {
        for (RouteArrow* arrow : arrows)
            arrow->installEventFilter(this);
    }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Long enough for a dozen ticks.
constexpr int aWhileMs = 400;

}  // namespace

class RouteArrowTest : public QObject {
    Q_OBJECT
private slots:
    void movesOnlyWhileOnScreen();
};

void RouteArrowTest::movesOnlyWhileOnScreen()
{
    Testing::WindowFixture f;
    QVERIFY(f.exposed);
    const QList<RouteArrow*> arrows = f.window->findChildren<RouteArrow*>();
    auto* wifi = f.find<RouteArrow>("arrowToWifi");
    PaintCounter counter(arrows);

    QTRY_VERIFY(counter.paints > 4);  // it moves on the home page
    QVERIFY(wifi->isAnimating());

    f.window->showMinimized();
    QTRY_VERIFY(!wifi->isAnimating());
    counter.paints = 0;
    QTest::qWait(aWhileMs);
    QCOMPARE(counter.paints, 0);

    f.window->showNormal();
    QTRY_VERIFY(wifi->isAnimating());
    QTRY_VERIFY(counter.paints > 4);

    f.window->hide();
    QVERIFY(!wifi->isAnimating());
    counter.paints = 0;
    QTest::qWait(aWhileMs);
    QCOMPARE(counter.paints, 0);

    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    QTRY_VERIFY(wifi->isAnimating());

    f.click("debugButton");  // the home page goes behind the debug page
    QVERIFY(!wifi->isAnimating());
    counter.paints = 0;
    QTest::qWait(aWhileMs);
    QCOMPARE(counter.paints, 0);
}

QTEST_MAIN(RouteArrowTest)
#include "route_arrow_test.moc"
