// SPDX-License-Identifier: MIT
// The success display: "CONFIGURED!" for 2000 ms, not lengthened by a second success.
#include "window_fixture.h"

#include "ui/controls/text_label.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>

using namespace Kelvaron;

class SuccessDisplayTest : public QObject {
    Q_OBJECT
private slots:
    void hiddenAtStart();
    void shownForTwoSeconds();
    void secondSuccessDoesNotRestartTheTimer();
    void runsWhileAnotherPageIsShown();
};

void SuccessDisplayTest::hiddenAtStart()
{
    Testing::WindowFixture f;
    auto* configL = f.find<TextLabel>("configL");
    QVERIFY(configL->isHidden());
    QVERIFY(!f.find<QTimer>("configTimer")->isActive());
}

void SuccessDisplayTest::shownForTwoSeconds()
{
    Testing::WindowFixture f;
    auto* configL = f.find<TextLabel>("configL");
    auto* timer = f.find<QTimer>("configTimer");
    QElapsedTimer clock;
    clock.start();
    f.window->successShow();
    QVERIFY(configL->isVisible());
    QCOMPARE(configL->text(), QString("CONFIGURED!"));
    QCOMPARE(configL->palette().color(QPalette::WindowText), QColor(0, 192, 0));
    QCOMPARE(timer->interval(), 2000);
    QVERIFY(timer->isActive());

    QTRY_VERIFY_WITH_TIMEOUT(configL->isHidden(), 10000);
    QVERIFY(clock.elapsed() >= 1990);
    QVERIFY(!timer->isActive());
    QCOMPARE(configL->text(), QString("CONFIGURED!"));  // not reset
}

void SuccessDisplayTest::secondSuccessDoesNotRestartTheTimer()
{
    Testing::WindowFixture f;
    auto* configL = f.find<TextLabel>("configL");
    auto* timer = f.find<QTimer>("configTimer");
    f.window->successShow();
    // A quarter of the period gone, by the timer itself: the second success
    // comes before the events are handled again, so the period cannot end between.
    QTRY_VERIFY_WITH_TIMEOUT(timer->isActive() && timer->remainingTime() < 1500, 10000);
    QVERIFY(configL->isVisible());
    f.window->successShow();
    // A restart would leave 2000 ms again.
    QVERIFY2(timer->remainingTime() < 1500, qPrintable(QString::number(timer->remainingTime())));
    QTRY_VERIFY_WITH_TIMEOUT(configL->isHidden(), 10000);
}

void SuccessDisplayTest::runsWhileAnotherPageIsShown()
{
    Testing::WindowFixture f;
    f.click("debugButton");
    f.window->successShow();
    auto* configL = f.find<TextLabel>("configL");
    QVERIFY(!configL->isHidden());
    QTRY_VERIFY_WITH_TIMEOUT(configL->isHidden(), 10000);
    QTest::mouseClick(f.shownPage()->findChild<QWidget*>("back"), Qt::LeftButton);
    QVERIFY(!configL->isVisible());
}

QTEST_MAIN(SuccessDisplayTest)
#include "success_display_test.moc"
