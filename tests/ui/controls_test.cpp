// SPDX-License-Identifier: MIT
// The controls as a technician meets them in the real window: a spin box shows
// what SAVE stores, the wheel changes only the focused control, text keeps out
// from under its hint and shows its beginning once left, Enter presses a
// focused button, the debug text takes no text cursor, the close box's cross is
// Snow, and the open port list is dark.
#include "window_fixture.h"

#include "support/raw_database.h"
#include "ui/controls/underline_text_box.h"
#include "ui/look/design_units.h"
#include "ui/look/style.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QWheelEvent>
#include <QtTest>

using namespace Kelvaron;
using Testing::WindowFixture;

namespace {

void activate(WindowFixture& f)
{
    QApplication::setActiveWindow(f.window.get());
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
}

// Notches of the wheel over the middle of the control. Under the pointer a
// spin box's line edit leaves the wheel to the box, so the control gets it.
void turnWheel(QWidget* control, int notches)
{
    const QPointF at = control->rect().center();
    QWheelEvent wheel(at, control->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(control, &wheel);
}

QString valueOf(QWidget* control)
{
    if (auto* spin = qobject_cast<QSpinBox*>(control))
        return spin->text();
    return static_cast<QComboBox*>(control)->currentText();
}

// Where the box draws its cursor, in its own coordinates; the box scrolls its
// text as it paints.
QRect cursorRect(QWidget* box)
{
    box->repaint();
    return box->inputMethodQuery(Qt::ImCursorRectangle).toRect();
}

QColor brightest(const QImage& image, QRect* extent)
{
    QColor best(Qt::black);
    *extent = QRect();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.lightness() > best.lightness())
                best = c;
            if (c.lightness() > 128)
                *extent |= QRect(x, y, 1, 1);
        }
    }
    return best;
}

}  // namespace

class ControlsTest : public QObject {
    Q_OBJECT
private slots:
    void spinBoxStoresWhatItShows_data();
    void spinBoxStoresWhatItShows();
    void wheelChangesOnlyTheFocusedControl_data();
    void wheelChangesOnlyTheFocusedControl();
    void textKeepsClearOfItsHintAndShowsItsBeginning();
    void longValueShowsWholeInItsToolTip();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void debugTextTakesNoTextCursor();
    void closeBoxCrossIsSnow();
    void portListPopupIsDark();
};

void ControlsTest::spinBoxStoresWhatItShows_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shownAndStored");
    QTest::newRow("below the range: the previous value") << "1"
                                                         << "8";
    QTest::newRow("above the range") << "12"
                                     << "8";
    QTest::newRow("in the range") << "6"
                                  << "6";
    QTest::newRow("nothing") << ""
                             << "8";
}

// Typed and saved with a mouse click, which leaves the focus in the box.
void ControlsTest::spinBoxStoresWhatItShows()
{
    QFETCH(QString, typed);
    QFETCH(QString, shownAndStored);
    WindowFixture f;
    activate(f);
    f.click("rs232btn");
    auto* dataBits = f.find<QSpinBox>("dataFrameUpdown");
    dataBits->setFocus(Qt::MouseFocusReason);
    dataBits->selectAll();
    QTest::keyClick(dataBits, Qt::Key_Backspace);
    QTest::keyClicks(dataBits, typed);
    f.click("saveDataBtn");
    QVERIFY(dataBits->hasFocus());
    QCOMPARE(dataBits->text(), shownAndStored);
    Test::RawDatabase db("settings.db");
    QCOMPARE(QString::fromStdString(db.value("SELECT data_bits FROM serial_config WHERE id = 1")), shownAndStored);
}

void ControlsTest::wheelChangesOnlyTheFocusedControl_data()
{
    QTest::addColumn<QString>("tile");
    QTest::addColumn<QString>("control");
    QTest::newRow("baud rate list") << "rs232btn"
                                    << "baudRate";
    QTest::newRow("data bits spin box") << "rs232btn"
                                        << "dataFrameUpdown";
    QTest::newRow("parity list") << "rs232btn"
                                 << "parityCombo";
    QTest::newRow("port list") << ""
                               << "comports";
}

void ControlsTest::wheelChangesOnlyTheFocusedControl()
{
    QFETCH(QString, tile);
    QFETCH(QString, control);
    WindowFixture f;
    f.window->setPortLister([] { return QStringList{"ttyS90", "ttyS91", "ttyS92"}; });
    activate(f);
    f.click("reloadPorts");  // lists them now, whenever the first listing came
    QTRY_COMPARE(f.find<QComboBox>("comports")->count(), 3);
    if (!tile.isEmpty())
        f.click(qPrintable(tile));
    QWidget* widget = f.find(qPrintable(control));
    if (auto* list = qobject_cast<QComboBox*>(widget))
        list->setCurrentIndex(1);                      // room to move both ways
    QCOMPARE(widget->focusPolicy(), Qt::StrongFocus);  // the wheel gives no focus either
    const QString before = valueOf(widget);

    f.find("configBtn")->setFocus();
    turnWheel(widget, -2);
    turnWheel(widget, 1);
    QCOMPARE(valueOf(widget), before);
    QVERIFY(!widget->hasFocus());

    widget->setFocus(Qt::TabFocusReason);
    turnWheel(widget, -1);
    QVERIFY(valueOf(widget) != before);
}

void ControlsTest::textKeepsClearOfItsHintAndShowsItsBeginning()
{
    WindowFixture f;
    activate(f);
    f.click("cableBtn");
    auto* box = f.find<UnderlineTextBox>("ipAddress");
    auto* hint = f.find<QLabel>("ipL");
    const QString longText = "192.168.100.200 (the workshop's bench gateway, second floor)";
    box->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(box, longText);
    QVERIFY(hint->isHidden());  // typing into an empty box: no hint yet, the whole width is the text's
    QTest::keyClick(box, Qt::Key_Tab);
    QVERIFY(hint->isVisible());
    QCOMPARE(box->text(), longText);
    QCOMPARE(box->cursorPosition(), 0);
    QVERIFY(cursorRect(box).center().x() < dip(20));  // the beginning shows

    // Back in the box at the end of the text: it scrolls before the hint.
    const int hintLeft = hint->mapTo(f.window.get(), QPoint()).x() - box->mapTo(f.window.get(), QPoint()).x();
    box->setFocus(Qt::MouseFocusReason);
    box->end(false);
    QVERIFY2(cursorRect(box).right() < hintLeft,
             qPrintable(QString("cursor at %1, hint from %2").arg(cursorRect(box).right()).arg(hintLeft)));
    QTest::keyClicks(box, " and more");
    QVERIFY(cursorRect(box).right() < hintLeft);

    // A stored long text opens showing its beginning.
    f.click("saveDataBtn");
    f.click("back");
    f.click("cableBtn");
    auto* loaded = f.find<UnderlineTextBox>("ipAddress");
    QVERIFY(loaded != box);
    QCOMPARE(loaded->text(), longText + " and more");
    QCOMPARE(loaded->cursorPosition(), 0);
    QVERIFY(cursorRect(loaded).center().x() < dip(20));
}

void ControlsTest::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::newRow("SAVE") << "wifiBtn"
                          << "saveDataBtn" << int(Qt::Key_Return);
    QTest::newRow("CLEAR") << "debugButton"
                           << "clear" << int(Qt::Key_Return);
    QTest::newRow("CONFIGURE") << ""
                               << "configBtn" << int(Qt::Key_Return);
    QTest::newRow("tile, keypad Enter") << ""
                                        << "loraBtn" << int(Qt::Key_Enter);
    QTest::newRow("DEBUG") << ""
                           << "debugButton" << int(Qt::Key_Enter);
}

void ControlsTest::enterPressesTheFocusedButton()
{
    QFETCH(QString, opener);
    QFETCH(QString, button);
    QFETCH(int, key);
    WindowFixture f;
    activate(f);
    if (!opener.isEmpty())
        f.click(qPrintable(opener));
    auto* pressed = f.find<QAbstractButton>(qPrintable(button));
    QSignalSpy clicks(pressed, &QAbstractButton::clicked);
    pressed->setFocus(Qt::TabFocusReason);
    const Qt::KeyboardModifiers modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    QTest::keyClick(pressed, Qt::Key(key), modifiers);
    QTRY_COMPARE(clicks.count(), 1);
    QTest::keyClick(pressed, Qt::Key_Return, Qt::ControlModifier);  // not a plain Enter: no press
    QTest::qWait(200);
    QCOMPARE(clicks.count(), 1);
}

void ControlsTest::debugTextTakesNoTextCursor()
{
    WindowFixture f;
    activate(f);
    f.click("debugButton");
    auto* text = f.find<QPlainTextEdit>("debugText");
    f.window->updateText("SAVED\nsecond reply\n");
    QWidget* view = text->viewport();
    const QImage before = view->grab().toImage();
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(dip(30), dip(12)));
    QTest::mouseMove(view, QPoint(dip(60), dip(14)));
    QVERIFY(text->hasFocus());
    QCOMPARE(view->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(view->grab().toImage(), before);  // no caret drawn where the click landed
    QTest::keyClicks(text, "typed");
    QTest::keyClick(text, Qt::Key_Backspace);
    QCOMPARE(text->toPlainText(), QString("SAVED\nsecond reply\n"));
}

// A value too long for its box ends with an ellipsis once the box is left, and
// its tooltip has it whole, before any warning; a value that fits has none.
void ControlsTest::longValueShowsWholeInItsToolTip()
{
    WindowFixture f;
    activate(f);
    f.click("cableBtn");
    auto* box = f.find<UnderlineTextBox>("ipAddress");
    box->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(box, "10.0.0.1");
    QTest::keyClick(box, Qt::Key_Tab);
    QCOMPARE(box->toolTip(), QString());
    const QImage fitting = box->grab().toImage();

    const QString endpoint = "http://192.168.50.2:8080/data/and/a/long/path/the/box/cannot/show";
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    QTest::keyClicks(box, endpoint);
    QTest::keyClick(box, Qt::Key_Tab);
    QVERIFY(!box->warning().isEmpty());  // not an IPv4 address
    QCOMPARE(box->toolTip(), endpoint + "\n" + box->warning());
    // Drawn cut with the ellipsis: the text ends before the box does, where
    // the plain line edit would draw up to its edge.
    const QImage cut = box->grab().toImage();
    QVERIFY(cut != fitting);
    box->setText("10.0.0.2");
    QCOMPARE(box->toolTip(), box->warning());
}

void ControlsTest::closeBoxCrossIsSnow()
{
    WindowFixture f;
    QWidget* close = f.find("close");
    QRect cross;
    const QImage image = close->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    QCOMPARE(brightest(image, &cross), Style::closeIcon);
    const int side = qRound(dipF(Style::closeIconSize) * ratio);
    QVERIFY2(qAbs(cross.width() - side) <= 1 && qAbs(cross.height() - side) <= 1,
             qPrintable(QString("cross %1 x %2, expected %3").arg(cross.width()).arg(cross.height()).arg(side)));
    QVERIFY(qAbs(cross.center().x() - image.width() / 2) <= 1);
    QVERIFY(qAbs(cross.center().y() - image.height() / 2) <= 1);
    int snowPixels = 0;
    for (int y = cross.top(); y <= cross.bottom(); ++y) {
        for (int x = cross.left(); x <= cross.right(); ++x)
            snowPixels += image.pixelColor(x, y) == Style::closeIcon;
    }
    QVERIFY2(snowPixels >= 2 * (side - 2), qPrintable(QString::number(snowPixels)));  // both strokes, full colour
    const QString dir = qEnvironmentVariable("KELVARON_SCREENSHOT_DIR");
    if (!dir.isEmpty() && QDir().mkpath(dir))
        image.scaled(image.size() * 4).save(QString("%1/close-box-%2x.png").arg(dir).arg(ratio));
}

void ControlsTest::portListPopupIsDark()
{
    WindowFixture f;
    f.window->setPortLister([] { return QStringList{"ttyS0", "ttyUSB0", "ttyUSB1"}; });
    activate(f);
    f.click("reloadPorts");
    auto* ports = f.find<QComboBox>("comports");
    QTRY_COMPARE(ports->count(), 3);
    ports->showPopup();
    QWidget* popup = ports->view()->window();
    QTRY_VERIFY(popup->isVisible());
    const QImage image = popup->grab().toImage();
    int light = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            light += image.pixelColor(x, y).lightness() > 160;
    }
    // Light pixels are only the letters of the three names.
    QVERIFY2(light < image.width() * image.height() / 8, qPrintable(QString("%1 light pixels").arg(light)));
    QCOMPARE(image.pixelColor(image.width() - 3, image.height() / 2), Style::listPopupBase);
    const QString dir = qEnvironmentVariable("KELVARON_SCREENSHOT_DIR");
    if (!dir.isEmpty() && QDir().mkpath(dir))
        image.save(QString("%1/port-list-popup-%2x.png").arg(dir).arg(image.devicePixelRatio()));
    ports->hidePopup();
}

QTEST_MAIN(ControlsTest)
#include "controls_test.moc"
