// The debug page's text: appending, CLEAR, following the newest text, read-only.
#include "window_fixture.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QtTest>

using namespace Kelvaron;

class DebugPageTest : public QObject {
    Q_OBJECT
private slots:
    void appendsExactlyWhatArrives();
    void clearEmptiesTheText();
    void followsTheNewestTextOnlyFromTheBottom();
    void textCanBeSelectedButNotEdited();
};

namespace {
QPlainTextEdit *openDebug(Testing::WindowFixture &f)
{
    f.click("debugButton");
    return f.find<QPlainTextEdit>("debugText");
}
}  // namespace

void DebugPageTest::appendsExactlyWhatArrives()
{
    Testing::WindowFixture f;
    QPlainTextEdit *text = openDebug(f);
    f.window->updateText("SAVED ");
    f.window->updateText("  two  \n");
    f.window->updateText("three");
    f.window->updateText("");
    QCOMPARE(text->toPlainText(), QString("SAVED   two  \nthree"));
}

void DebugPageTest::clearEmptiesTheText()
{
    Testing::WindowFixture f;
    QPlainTextEdit *text = openDebug(f);
    f.click("clear");  // on an empty box
    QCOMPARE(text->toPlainText(), QString());
    f.window->updateText("old\n");
    f.click("clear");
    QCOMPARE(text->toPlainText(), QString());
    f.window->updateText("new\n");
    QCOMPARE(text->toPlainText(), QString("new\n"));
}

void DebugPageTest::followsTheNewestTextOnlyFromTheBottom()
{
    Testing::WindowFixture f;
    QPlainTextEdit *text = openDebug(f);
    for (int i = 0; i < 300; ++i)
        f.window->updateText(QString("reply %1\n").arg(i));
    QScrollBar *bar = text->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), bar->maximum());  // at the bottom: follows

    bar->setValue(10);  // the technician scrolls up to read
    f.window->updateText("reply 300\n");
    QCOMPARE(bar->value(), 10);
    QVERIFY(text->toPlainText().endsWith("reply 299\nreply 300\n"));

    bar->setValue(bar->maximum());
    f.window->updateText("reply 301\n");
    QCOMPARE(bar->value(), bar->maximum());
}

void DebugPageTest::textCanBeSelectedButNotEdited()
{
    Testing::WindowFixture f;
    QPlainTextEdit *text = openDebug(f);
    f.window->updateText("device reply\n");
    text->setFocus();
    text->selectAll();
    QCOMPARE(text->textCursor().selectedText(), QString("device reply") + QChar::ParagraphSeparator);
    QTest::keyClick(text, Qt::Key_Delete);
    QTest::keyClicks(text, "typed");
    QCOMPARE(text->toPlainText(), QString("device reply\n"));
    // An append keeps the technician's selection.
    f.window->updateText("more\n");
    QCOMPARE(text->textCursor().selectedText(), QString("device reply") + QChar::ParagraphSeparator);
    // Keyboard focus moves from the text to CLEAR.
    QApplication::setActiveWindow(f.window.get());
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    text->setFocus();
    QTest::keyClick(text, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.find("clear"));
}


QTEST_MAIN(DebugPageTest)
#include "debug_page_test.moc"
