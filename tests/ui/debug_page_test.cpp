// SPDX-License-Identifier: MIT
// The debug page's text: appending at a frame rate, in order, the newest lines
// within the bound, CLEAR, following the newest text, read-only.
#include "window_fixture.h"

#include "ui/window/debug_feed.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QtTest>

using namespace Kelvaron;

class DebugPageTest : public QObject {
    Q_OBJECT
private slots:
    void appendsExactlyWhatArrives();
    void textArrivingWithinAFrameGoesInAtOnce();
    void aBurstGoesInByPassesInOrder();
    void keepsTheNewestWholeLinesOfTheWindow();
    void dropsTheOldestWholeLines_data();
    void dropsTheOldestWholeLines();
    void clearEmptiesTheText();
    void textReceivedWhileHiddenIsThereWhenShown();
    void followsTheNewestTextOnlyFromTheBottom();
    void aReaderScrolledUpKeepsTheLinesInView();
    void onlyTheLinesInViewKeepTheirShapes();
    void textCanBeSelectedButNotEdited();
};

namespace {
QPlainTextEdit* openDebug(Testing::WindowFixture& f)
{
    f.click("debugButton");
    return f.find<QPlainTextEdit>("debugText");
}

QString numberedLines(int from, int to)
{
    QString text;
    for (int i = from; i < to; ++i)
        text += QString("reply %1\n").arg(i);
    return text;
}

// A bare text box of the page's kind, shown, fed through a feed of its own.
struct SmallBox {
    explicit SmallBox(DebugBound bound) : feed(&box, bound)
    {
        box.setReadOnly(true);
        box.resize(300, 120);
        box.show();
    }
    QPlainTextEdit box;
    DebugFeed feed;
};
}  // namespace

void DebugPageTest::appendsExactlyWhatArrives()
{
    Testing::WindowFixture f;
    QPlainTextEdit* text = openDebug(f);
    f.window->updateText("SAVED ");
    f.window->updateText("  two  \n");
    f.window->updateText("three");
    f.window->updateText("");
    QTRY_COMPARE(text->toPlainText(), QString("SAVED   two  \nthree"));
}

// The first text after a quiet spell shows at once; what follows within the
// frame waits and then goes in with one insertion, in order.
void DebugPageTest::textArrivingWithinAFrameGoesInAtOnce()
{
    Testing::WindowFixture f;
    QPlainTextEdit* text = openDebug(f);
    QStringList seen;
    QObject::connect(text, &QPlainTextEdit::textChanged, text, [&] { seen << text->toPlainText(); });
    f.window->updateText("first\n");
    QCOMPARE(text->toPlainText(), QString("first\n"));
    for (int i = 0; i < 50; ++i)
        f.window->updateText(QString("piece %1 ").arg(i) + (i % 3 == 0 ? "\n" : ""));
    QTRY_COMPARE(seen.size(), 2);
    QString all = "first\n";
    for (int i = 0; i < 50; ++i)
        all += QString("piece %1 ").arg(i) + (i % 3 == 0 ? "\n" : "");
    QCOMPARE(seen.last(), all);
    QTest::qWait(3 * DebugFeed::frameMs);
    QCOMPARE(seen.size(), 2);  // a quiet device: no more insertions
}

// A burst far larger than one pass goes in a pass at a time, so the window
// keeps answering, and reaches the page whole and in order; what waits is
// bounded like the page.
void DebugPageTest::aBurstGoesInByPassesInOrder()
{
    SmallBox small({100000, 300000});
    // The first text is shown at once; what follows waits for its frame.
    small.feed.append("first\n");
    const QString burst = numberedLines(0, 40000);  // some 500,000 characters
    small.feed.append(burst);
    small.feed.showPending();
    QVERIFY(small.box.document()->characterCount() <= DebugFeed::maxPerPass + 7);
    const QString expected = burst.right(300000 - 1);
    const QString kept = expected.mid(expected.indexOf('\n') + 1);  // whole lines only
    QTRY_COMPARE(small.box.toPlainText(), kept);
}

// The window's own bound: a burst past it leaves the newest lines, whole,
// in order, with the line still arriving after them.
void DebugPageTest::keepsTheNewestWholeLinesOfTheWindow()
{
    Testing::WindowFixture f;
    QPlainTextEdit* text = openDebug(f);
    const int bound = DebugBound().lines;
    f.window->updateText(numberedLines(0, bound));
    f.window->updateText(numberedLines(bound, bound + 25) + "half a li");
    QTRY_VERIFY(text->toPlainText().endsWith("half a li"));
    const QTextDocument* document = text->document();
    QCOMPARE(document->blockCount(), bound + 1);
    QCOMPARE(document->firstBlock().text(), QString("reply 25"));
    QCOMPARE(document->lastBlock().previous().text(), QString("reply %1").arg(bound + 24));
    QCOMPARE(text->toPlainText(), numberedLines(25, bound + 25) + "half a li");
}

void DebugPageTest::dropsTheOldestWholeLines_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("characters");
    QTest::addColumn<QStringList>("appends");
    QTest::addColumn<QString>("kept");
    const QStringList ten{"aa\nbb\ncc\ndd\n", "ee\nff\ngg\nhh\n", "ii\njj\n"};
    QTest::newRow("within the bound") << 10 << 1000 << ten << "aa\nbb\ncc\ndd\nee\nff\ngg\nhh\nii\njj\n";
    QTest::newRow("past the lines") << 4 << 1000 << ten << "gg\nhh\nii\njj\n";
    // 12 characters and the end of the document: four lines of three.
    QTest::newRow("past the characters") << 100 << 13 << ten << "gg\nhh\nii\njj\n";
    QTest::newRow("a line is never cut") << 100 << 5 << QStringList{"first\n", "longer line\n"} << "longer line\n";
    QTest::newRow("the line arriving stays")
        << 2 << 1000 << QStringList{"a\nb\nc\nd", "ef", "gh\nnext"} << "c\ndefgh\nnext";
    QTest::newRow("an overlong line arriving stays") << 100 << 5 << QStringList{"ok\n", "0123456789"} << "0123456789";
}

void DebugPageTest::dropsTheOldestWholeLines()
{
    QFETCH(int, lines);
    QFETCH(int, characters);
    QFETCH(QStringList, appends);
    QFETCH(QString, kept);
    SmallBox small({lines, characters});
    for (const QString& text : appends) {
        small.feed.append(text);
        small.feed.showPending();  // each its own insertion
    }
    QCOMPARE(small.box.toPlainText(), kept);
}

void DebugPageTest::clearEmptiesTheText()
{
    Testing::WindowFixture f;
    QPlainTextEdit* text = openDebug(f);
    f.click("clear");  // on an empty box
    QCOMPARE(text->toPlainText(), QString());
    f.window->updateText("old\n");
    f.window->updateText("still waiting for its frame\n");
    f.click("clear");
    QCOMPARE(text->toPlainText(), QString());
    QTest::qWait(3 * DebugFeed::frameMs);
    QCOMPARE(text->toPlainText(), QString());  // what waited went with the rest
    f.window->updateText("new\n");
    QTRY_COMPARE(text->toPlainText(), QString("new\n"));
}

// While the home page is shown the page takes what arrives less often; all of
// it, in order, is on the page the moment it is shown, and what comes next
// follows as on a page that was never hidden.
void DebugPageTest::textReceivedWhileHiddenIsThereWhenShown()
{
    Testing::WindowFixture f;
    auto* text = f.find<QPlainTextEdit>("debugText");
    QVERIFY(!text->isVisible());
    QString all;
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 30; ++i) {
            const QString line = QString("round %1 reply %2\n").arg(round).arg(i);
            f.window->updateText(line);
            all += line;
        }
        f.window->updateText("half a li");
        QCOMPARE(openDebug(f), text);
        QCOMPARE(text->toPlainText(), all + "half a li");
        f.window->updateText("ne\n");
        all += "half a line\n";
        QTRY_COMPARE(text->toPlainText(), all);
        f.click("back");
        QVERIFY(!text->isVisible());
    }
}

void DebugPageTest::followsTheNewestTextOnlyFromTheBottom()
{
    Testing::WindowFixture f;
    QPlainTextEdit* text = openDebug(f);
    for (int i = 0; i < 300; ++i)
        f.window->updateText(QString("reply %1\n").arg(i));
    QTRY_VERIFY(text->toPlainText().endsWith("reply 299\n"));
    QScrollBar* bar = text->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), bar->maximum());  // at the bottom: follows

    bar->setValue(10);  // the technician scrolls up to read
    for (int i = 300; i < 310; ++i)
        f.window->updateText(QString("reply %1\n").arg(i));
    QTRY_VERIFY(text->toPlainText().endsWith("reply 308\nreply 309\n"));
    QCOMPARE(bar->value(), 10);

    bar->setValue(bar->maximum());
    for (int i = 310; i < 320; ++i)
        f.window->updateText(QString("reply %1\n").arg(i));
    QTRY_VERIFY(text->toPlainText().endsWith("reply 319\n"));
    QCOMPARE(bar->value(), bar->maximum());
}

// Older lines dropped above the view do not move the lines being read.
void DebugPageTest::aReaderScrolledUpKeepsTheLinesInView()
{
    SmallBox small({200, 1000000});
    small.feed.append(numberedLines(0, 150));
    small.feed.showPending();
    QScrollBar* bar = small.box.verticalScrollBar();
    bar->setValue(100);
    const QString topLine = small.box.cursorForPosition(QPoint(5, 5)).block().text();
    small.feed.append(numberedLines(150, 200));
    small.feed.showPending();
    small.feed.append(numberedLines(200, 230));  // the first 30 go
    small.feed.showPending();
    QCOMPARE(small.box.document()->firstBlock().text(), QString("reply 30"));
    QCOMPARE(small.box.cursorForPosition(QPoint(5, 5)).block().text(), topLine);
}

// The newest lines keep their shapes while in view, so a paint shapes no
// text again; lines that scrolled away give theirs back, so a long text
// holds the shapes of a screenful only.
void DebugPageTest::onlyTheLinesInViewKeepTheirShapes()
{
    SmallBox small({100000, 1000000});
    QTextDocument* document = small.box.document();
    const auto keeping = [document](int line) { return document->findBlockByNumber(line).layout()->cacheEnabled(); };
    for (int i = 0; i < 10; ++i) {
        small.feed.append(numberedLines(i * 30, i * 30 + 30));
        small.feed.showPending();
    }
    const int bottom = document->blockCount() - 2;  // the last whole line
    QVERIFY(keeping(bottom));
    QVERIFY(keeping(bottom - 3));
    QVERIFY(!keeping(0));
    QVERIFY(!keeping(bottom - 60));
    QVERIFY(document->findBlockByNumber(bottom).layout()->lineCount() > 0);  // laid out
}

void DebugPageTest::textCanBeSelectedButNotEdited()
{
    Testing::WindowFixture f;
    QPlainTextEdit* text = openDebug(f);
    f.window->updateText("device reply\n");
    text->setFocus();
    text->selectAll();
    QCOMPARE(text->textCursor().selectedText(), QString("device reply") + QChar::ParagraphSeparator);
    QTest::keyClick(text, Qt::Key_Delete);
    QTest::keyClicks(text, "typed");
    QCOMPARE(text->toPlainText(), QString("device reply\n"));
    // An append keeps the technician's selection.
    f.window->updateText("more\n");
    QTRY_COMPARE(text->toPlainText(), QString("device reply\nmore\n"));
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
