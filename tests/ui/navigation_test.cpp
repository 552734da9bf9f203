// SPDX-License-Identifier: MIT
// Start-up, navigation between the pages, LOAD, moving the window and closing it.
#include "support/core_dump_check.h"
#include "window_fixture.h"

#include "ui/controls/drop_down_list.h"
#include "ui/controls/status_dot.h"
#include "ui/controls/text_label.h"
#include "ui/look/style.h"
#include "ui/window/debug_page.h"
#include "ui/window/route_arrow.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <QToolTip>
#include <QtTest>

using namespace Kelvaron;

class NavigationTest : public QObject {
    Q_OBJECT
private slots:
    void startShowsTheHomePageAndTheFrame();
    void goingBackKeepsTheRouteAndTheDebugText();
    void everyOpeningBuildsANewSettingsPage();
    void debugPageIsTheSameInstanceEveryTime();
    void keysGoBack_data();
    void keysGoBack();
    void debugTextScrollsByKeys();
    void popupsTakeTheWindowsLook();
    void arrowsMoveOnlyWhileTheHomePageShows();
    void loadDoesNothing();
    void draggingTheBarMovesTheWindowButNotTheTitleLetter();
    void closeBoxEndsTheLoop();
    void programStartsAndRuns();
};

void NavigationTest::startShowsTheHomePageAndTheFrame()
{
    Testing::WindowFixture f;
    QVERIFY(f.exposed);
    QCOMPARE(f.window->windowTitle(), QString("design"));
    QVERIFY(f.window->windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(f.window->size(), QSize(607, 539));
    QCOMPARE(f.window->minimumSize(), f.window->maximumSize());  // not resizable

    QWidget* home = f.shownPage();
    QVERIFY(home);
    QCOMPARE(home->objectName(), QString("homePage"));
    QCOMPARE(home->geometry(), QRect(0, 0, 567, 456));  // its own size, top-left: not stretched

    // No ports on this machine's test run, or none selected: the status is the initial one.
    QCOMPARE(f.find<DropDownList>("comports")->currentIndex(), -1);
    QCOMPARE(f.find<TextLabel>("connectedL")->text(), QString("NOT CONNECTED"));
    // isHidden() asks about the dot's own state, while isVisible() would also be false if just a
    // parent were hidden.
    QVERIFY(f.find<StatusDot>("conStatus")->isHidden());
    // The title is split over two labels: this letter, and the rest with a leading space. The
    // split matters for dragging, where the two behave differently.
    QCOMPARE(f.find<TextLabel>("label5")->text(), QString("K"));
    QCOMPARE(f.find<TextLabel>("topLabel")->text(), QString(" ELVARON CONFIG"));
    QCOMPARE(f.find<TextLabel>("label2")->text(), QString("POWERED BY TESSEL"));
    // Every control without text of its own has a name for assistive technology.
    QVERIFY(!f.find("conStatus")->accessibleName().isEmpty());
    QVERIFY(!f.find("pictureBox1")->accessibleName().isEmpty());
    // Check boxes are abstract buttons too, so they come under this rule along with the tiles and
    // the title bar's buttons.
    for (QAbstractButton* button : f.window->findChildren<QAbstractButton*>()) {
        if (button->text().isEmpty())
            QVERIFY2(!button->accessibleName().isEmpty(), qPrintable(button->objectName()));
    }
}

void NavigationTest::goingBackKeepsTheRouteAndTheDebugText()
{
    Testing::WindowFixture f;
    // From the start route RS232 to WIFI, the first click changes the output to LORA and the
    // second changes the input to ETHERNET.
    f.click("checkLora");
    f.click("checkCable");
    f.window->updateText("first line\n");  // arrives while the home page is shown

    f.click("wifiBtn");
    QCOMPARE(f.shownPage()->objectName(), QString("WiFisettingsPage"));
    f.window->updateText("second line\n");  // and while a settings page is shown
    // The button is looked up inside the shown page because more than one page has a child named
    // "back".
    QTest::mouseClick(f.shownPage()->findChild<QWidget*>("back"), Qt::LeftButton);

    QCOMPARE(f.shownPage()->objectName(), QString("homePage"));
    QVERIFY(f.find<QCheckBox>("checkLora")->isChecked());
    QVERIFY(f.find<QCheckBox>("checkCable")->isChecked());
    // Ethernet is now the input, so it must still be barred as the output after the return.
    QVERIFY(!f.find("checkEthernet")->isEnabled());
    QCOMPARE(_from, std::string("ETHERNET"));
    QCOMPARE(_to, std::string("LORA"));

    f.click("debugButton");
    // Both lines came in before the debug page was opened, so they must have been kept, in order
    // of arrival.
    QCOMPARE(f.find<QPlainTextEdit>("debugText")->toPlainText(), QString("first line\nsecond line\n"));
}

void NavigationTest::everyOpeningBuildsANewSettingsPage()
{
    Testing::WindowFixture f;
    f.click("loraBtn");
    // A QPointer becomes null when its widget is destroyed; a plain pointer would dangle and could
    // not show the release.
    QPointer<QWidget> first = f.shownPage();
    QTest::mouseClick(first->findChild<QWidget*>("back"), Qt::LeftButton);
    f.click("loraBtn");
    QWidget* second = f.shownPage();
    QVERIFY(second);
    // Checked only after the second opening, so the test accepts a release either on going back or
    // on opening again.
    QVERIFY(first.isNull());  // the instance opened before is released
    QCOMPARE(f.find("mainPanel")->findChildren<QWidget*>("loraSettingsPage").size(), 1);
}

void NavigationTest::debugPageIsTheSameInstanceEveryTime()
{
    Testing::WindowFixture f;
    f.click("debugButton");
    QWidget* first = f.shownPage();
    QCOMPARE(first->objectName(), QString("debug"));
    QTest::mouseClick(first->findChild<QWidget*>("back"), Qt::LeftButton);
    QCOMPARE(f.shownPage()->objectName(), QString("homePage"));
    f.click("debugButton");
    QCOMPARE(f.shownPage(), first);
}

// Escape and Alt+Left, wherever the focus is on the page, do what the back
// arrow does; on the home page they do nothing.
void NavigationTest::keysGoBack_data()
{
    QTest::addColumn<QByteArray>("opener");
    QTest::addColumn<QKeyCombination>("keys");
    for (const char* opener : {"wifiBtn", "debugButton", "rs232btn"}) {
        QTest::addRow("%s, Escape", opener) << QByteArray(opener) << QKeyCombination(Qt::Key_Escape);
        QTest::addRow("%s, Alt+Left", opener) << QByteArray(opener) << (Qt::ALT | Qt::Key_Left);
    }
}

void NavigationTest::keysGoBack()
{
    QFETCH(QByteArray, opener);
    QFETCH(QKeyCombination, keys);
    Testing::WindowFixture f;
    f.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    f.click("checkLora");
    f.click(opener.constData());
    QWidget* page = f.shownPage();
    QVERIFY(page && page->objectName() != "homePage");
    // The focus in the page's first control that takes it by Tab.
    QWidget* focused = nullptr;
    for (QWidget* control : page->findChildren<QWidget*>()) {
        if ((control->focusPolicy() & Qt::TabFocus) && control->isVisible() && control->isEnabled()) {
            focused = control;
            break;
        }
    }
    QVERIFY(focused);
    focused->setFocus();
    QTest::keyClick(focused, keys.key(), keys.keyboardModifiers());
    QCOMPARE(f.shownPage()->objectName(), QString("homePage"));
    QVERIFY(f.find<QCheckBox>("checkLora")->isChecked());
    QTest::keyClick(f.window.get(), keys.key(), keys.keyboardModifiers());
    QCOMPARE(f.shownPage()->objectName(), QString("homePage"));
}

// The replies' box has no text cursor, yet scrolls by PageUp, PageDown,
// Ctrl+Home and Ctrl+End; the view then follows new text again from the end.
void NavigationTest::debugTextScrollsByKeys()
{
    Testing::WindowFixture f;
    QString lines;
    for (int i = 0; i < 400; ++i)
        lines += QString("reply %1\n").arg(i);
    f.window->updateText(lines);
    f.click("debugButton");
    auto* text = f.find<QPlainTextEdit>("debugText");
    QScrollBar* bar = text->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0);
    text->setFocus();
    QTest::keyClick(text, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(bar->value(), 0);
    QTest::keyClick(text, Qt::Key_PageDown);
    const int page = bar->value();
    QVERIFY(page > 0);
    QTest::keyClick(text, Qt::Key_PageDown);
    QCOMPARE(bar->value(), std::min(2 * page, bar->maximum()));
    QTest::keyClick(text, Qt::Key_PageUp);
    QCOMPARE(bar->value(), page);
    QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(bar->value(), bar->maximum());
    QVERIFY(text->isReadOnly());
    QCOMPARE(text->toPlainText(), lines);
}

// The replies' context menu and the tooltips in the window's colours,
// whatever the desktop's palette.
void NavigationTest::popupsTakeTheWindowsLook()
{
    QPalette light = QApplication::palette();
    light.setColor(QPalette::Window, Qt::white);
    light.setColor(QPalette::ToolTipBase, Qt::white);
    QApplication::setPalette(light);
    Style::applyToPopups();
    Testing::WindowFixture f;
    f.click("debugButton");
    auto* text = f.find<QPlainTextEdit>("debugText");
    QContextMenuEvent asked(QContextMenuEvent::Mouse, QPoint(20, 20), text->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(text->viewport(), &asked);
    auto* menu = text->findChild<QMenu*>("debugTextMenu");
    QVERIFY(menu);
    QCOMPARE(menu->palette().color(QPalette::Window), QColor(30, 30, 30));
    QCOMPARE(menu->palette().color(QPalette::WindowText), QColor(245, 245, 245));
    QCOMPARE(QToolTip::palette().color(QPalette::ToolTipBase), QColor(30, 30, 30));
    QCOMPARE(QToolTip::palette().color(QPalette::ToolTipText), QColor(245, 245, 245));
    menu->close();
}

void NavigationTest::arrowsMoveOnlyWhileTheHomePageShows()
{
    Testing::WindowFixture f;
    // The start route is RS232 to WIFI, so these are the two arrows expected to run.
    auto* rs232 = f.find<RouteArrow>("arrowFromrs");
    auto* wifi = f.find<RouteArrow>("arrowToWifi");
    QVERIFY(rs232->isAnimating());
    QVERIFY(wifi->isAnimating());
    QVERIFY(!f.find<RouteArrow>("arrowToLora")->isAnimating());  // hidden: not part of the route

    f.click("debugButton");
    // Tested straight after the click without a retry, so leaving the home page must stop the
    // arrows at once and not at some later tick.
    QVERIFY(!rs232->isAnimating());
    QVERIFY(!wifi->isAnimating());
    QTest::mouseClick(f.shownPage()->findChild<QWidget*>("back"), Qt::LeftButton);
    QVERIFY(rs232->isAnimating());

    // A new output moves the animation from one arrow to the other while the input arrow is left
    // alone.
    f.click("checkLora");
    QVERIFY(!wifi->isAnimating());
    QVERIFY(f.find<RouteArrow>("arrowToLora")->isAnimating());
}

void NavigationTest::loadDoesNothing()
{
    Testing::WindowFixture f;
    QWidget* before = f.shownPage();
    // Taken before the click, so that a dialog or second window opened by LOAD would make the
    // lists differ.
    const auto windows = QApplication::topLevelWidgets();
    f.click("loadData");
    QCOMPARE(f.shownPage(), before);
    QCOMPARE(QApplication::topLevelWidgets(), windows);
    QCOMPARE(_from, std::string("RS232"));
    QCOMPARE(_to, std::string("WIFI"));
}

// The offscreen platform has no system move, so the window follows the mouse itself.
void NavigationTest::draggingTheBarMovesTheWindowButNotTheTitleLetter()
{
    Testing::WindowFixture f;
    f.window->move(100, 100);
    // Returns how far the window moved. The points are relative to the handle, and the start is
    // read anew on each call, so earlier drags do not count.
    const auto drag = [&](const char* handle, QPoint from) {
        QWidget* w = f.find(handle);
        const QPoint start = f.window->pos();
        QTest::mousePress(w, Qt::LeftButton, {}, from);
        QTest::mouseMove(w, from + QPoint(30, 20));
        QTest::mouseRelease(w, Qt::LeftButton, {}, from + QPoint(30, 20));
        return f.window->pos() - start;
    };
    QCOMPARE(drag("topBar", QPoint(300, 10)), QPoint(30, 20));
    QCOMPARE(drag("topLabel", QPoint(40, 8)), QPoint(30, 20));
    QCOMPARE(drag("label2", QPoint(20, 6)), QPoint(30, 20));
    // The three drags before this one have brought the window to (190, 160), and it has to stay
    // there.
    QCOMPARE(drag("label5", QPoint(8, 14)), QPoint(0, 0));
}

void NavigationTest::closeBoxEndsTheLoop()
{
    Testing::WindowFixture f;
    QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
    // The zero timer fires only once exec() is running. A click made before that would close the
    // window with no loop to end.
    QTimer::singleShot(0, f.window.get(), [&] { f.click("close"); });
    QTimer watchdog;  // a close box that does nothing would leave the loop running
    watchdog.setSingleShot(true);
    // Exit code 1 makes the comparison with 0 below fail, so a stuck loop ends as a failed test
    // instead of a hang.
    connect(&watchdog, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    watchdog.start(10000);
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!f.window->isVisible());
    QCOMPARE(lastClosed.count(), 1);
}

// The real program starts on the offscreen platform and keeps running until
// it is stopped; SIGTERM (the session ending) closes its window as the close
// box does, and the program ends with status 0.
void NavigationTest::programStartsAndRuns()
{
    QTemporaryDir dir;
    QProcess program;
    program.setWorkingDirectory(dir.path());
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(KELVARON_PROGRAM, {});
    QVERIFY(program.waitForStarted());
    QVERIFY(!program.waitForFinished(1500));  // still running: it did not fail at start
    program.terminate();
    QVERIFY(program.waitForFinished());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);

    // It will hold the seal key and the passphrase: a crash writes no core dump of it.
    Kelvaron::Test::CrashingProgram crashing(KELVARON_PROGRAM, {}, dir.path().toStdString());
    QTest::qWait(1500);
    QVERIFY(!crashing.crashDumpsCore());
    QVERIFY(!QFile::exists(dir.filePath("core")));
}

QTEST_MAIN(NavigationTest)
#include "navigation_test.moc"
