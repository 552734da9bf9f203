// SPDX-License-Identifier: MIT
// The real main window of the Windows build, on the offscreen platform under
// Wine: it opens on the home page with its controls and pictures, and its
// close box ends the event loop with status 0, as the program's does.
#include "ui/window/design.h"
#include "ui/window/route.h"

#include <QAbstractButton>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace Kelvaron;

class WindowTest : public QObject {
    Q_OBJECT
private slots:
    void opensOnTheHomePage();
    void closeBoxEndsTheLoop();

private:
    QTemporaryDir workDir_;  // settings.db is read from the working directory
};

void WindowTest::opensOnTheHomePage()
{
    QVERIFY(QDir::setCurrent(workDir_.path()));
    design window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (const char* name : {"configBtn", "comports", "reloadPorts", "close"})
        QVERIFY2(window.findChild<QWidget*>(name), name);
    QVERIFY(window.findChild<QWidget*>("wifiBtn")->isVisible());
    // The pictures rendered at build time draw: the tiles are not blank.
    const QImage shot = window.grab().toImage();
    const QImage tile = window.findChild<QWidget*>("wifiBtn")->grab().toImage();
    QCOMPARE(shot.size(), window.size() * window.devicePixelRatio());
    QSet<QRgb> colours;
    for (int y = 0; y < tile.height(); y += 2)
        for (int x = 0; x < tile.width(); x += 2)
            colours.insert(tile.pixel(x, y));
    QVERIFY2(colours.size() > 8, "the Wi-Fi tile shows no picture");
}

void WindowTest::closeBoxEndsTheLoop()
{
    QVERIFY(QDir::setCurrent(workDir_.path()));
    _from = "RS232";
    _to = "WIFI";
    design window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* close = window.findChild<QAbstractButton*>("close");
    QVERIFY(close);
    QTimer::singleShot(0, close, &QAbstractButton::click);
    QTimer watchdog;  // a close box that does nothing would leave the loop running
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    watchdog.start(20000);
    QApplication::setQuitOnLastWindowClosed(true);
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!window.isVisible());
}

QTEST_MAIN(WindowTest)
#include "window_test.moc"
