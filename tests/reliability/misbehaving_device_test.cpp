// SPDX-License-Identifier: MIT
// The real window (offscreen) against devices that misbehave on real
// pseudo-terminals: garbage and binary bytes, a burst of 100,000 lines, 10 MB
// without a line feed, a device that vanishes mid-line, a port list refreshed
// while lines flow, a device that stops reading. Nothing crashes or freezes,
// the newest lines that arrived whole are on the debug page in order, no line
// held back for its line feed grows past 1 MiB, and every document the device
// reads is whole.
#include "flood_peer.h"
#include "link/device_link.h"
#include "link/link_window.h"
#include "link/worked_example.h"
#include "support/std_capture.h"
#include "ui/window/debug_feed.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTextDocument>
#include <QtTest>

#include <cstdio>
#include <random>
#include <string>

using namespace Kelvaron;
using namespace Kelvaron::LinkTest;
using Kelvaron::Test::FloodPeer;
using Kelvaron::Test::Output;
using Kelvaron::Test::outputOf;
using namespace std::chrono_literals;
using namespace std::string_literals;

namespace {

constexpr std::size_t kLineBound = std::size_t{1} << 20;  // the longest line the link holds back
constexpr int kPatience = 120000;                         // ms; far beyond any healthy run, even sanitized
constexpr std::size_t kShownRow = 4096;                   // a longer line is shown as rows of this many bytes

// What the debug page shows for bytes that arrived: each whole line in order on
// a line of its own, bytes above 0x7F as '?', without its trailing carriage
// returns, in rows of at most 4 KiB; a line held back past the bound is shown
// as it stands. A carriage return inside a line breaks it on the page. The
// bytes after the last line feed are not shown. The page keeps the newest
// lines of it within its bound (keptOnPage).
QString shownFor(const std::string& bytes)
{
    // A line ends with LF, CR LF or CR; a control byte reads as an escape.
    const auto visible = [](char c) -> std::string {
        const auto value = static_cast<unsigned char>(c);
        if (value > 0x7F)
            return "?";
        if (value == 0)
            return "\\0";
        if (c == '\t')
            return "\\t";
        if (value < 0x20 || value == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", value);
            return escape;
        }
        return std::string(1, c);
    };
    QString shown;
    std::string line;
    const auto show = [&] {
        for (std::size_t at = 0; at == 0 || at < line.size(); at += kShownRow)
            shown +=
                QString::fromLatin1(line.data() + at, static_cast<qsizetype>(std::min(kShownRow, line.size() - at)))
                + '\n';
        line.clear();
    };
    bool afterCarriageReturn = false;
    for (char c : bytes) {
        const bool endOfCrLf = c == '\n' && afterCarriageReturn;
        afterCarriageReturn = c == '\r';
        if (endOfCrLf)
            continue;
        if (c == '\n' || c == '\r') {
            show();
            continue;
        }
        const std::string text = visible(c);
        if (line.size() + text.size() > kLineBound)
            show();
        line += text;
    }
    return shown;
}

// What the page keeps of `shown`: the newest whole lines within its bound.
QString keptOnPage(const QString& shown)
{
    const DebugBound bound;
    qsizetype start = 0;
    qsizetype lines = shown.count('\n');
    // The line arriving stays, and so does the newest whole line when none is.
    const qsizetype lastLine = shown.lastIndexOf('\n', shown.endsWith('\n') ? -2 : -1) + 1;
    while (start < lastLine && (lines > bound.lines || shown.size() - start + 1 > bound.characters)) {
        start = shown.indexOf('\n', start) + 1;
        --lines;
    }
    return shown.mid(start);
}

// The page's text once it is `expected` (or the patience ran out). The page
// keeps only its newest lines, so its length alone does not tell the end.
// Waits in a real event loop, woken by each change of the text: the window
// then reads the port as fast as the device writes, where qWait's naps would
// pace the device to the terminal's buffer every few milliseconds.
QString waitForText(LinkWindow& w, const QString& expected)
{
    QTextDocument* document = w.debugText->document();
    QSignalSpy changed(document, &QTextDocument::contentsChanged);
    QElapsedTimer clock;
    clock.start();
    const auto arrived = [&] {
        return document->characterCount() - 1 == expected.size() && w.debugText->toPlainText() == expected;
    };
    while (!arrived() && clock.elapsed() < kPatience) {
        changed.wait(1000);
        changed.clear();
    }
    if (!arrived())
        qWarning("the debug page stopped at %lld characters, waiting for %lld",
                 static_cast<long long>(document->characterCount() - 1), static_cast<long long>(expected.size()));
    return w.debugText->toPlainText();
}

void connectTo(LinkWindow& w, const FloodPeer& peer)
{
    w.select(peer.path());
    QTRY_VERIFY(w.connected());
    // The page's own line that marks the opening goes: the flood is compared from an empty page.
    w.find<debug>("debug")->clear_Click();
}

// The window still answers the technician: CONFIGURE sends the document to the port.
void configureStillSends(LinkWindow& w, FloodPeer& peer)
{
    storeWorkedExample();
    const qsizetype before = peer.received().size();
    w.pressConfigure();
    QTRY_VERIFY_WITH_TIMEOUT(peer.received().size() > before && peer.received().endsWith("\n"), kPatience);
}

}  // namespace

class MisbehavingDeviceTest : public QObject {
    Q_OBJECT
private slots:
    void garbageAndBinaryBytes();
    void hundredThousandLinesInOneBurst();
    void floodWithoutLineFeed();
    void peerVanishesMidLine();
    void refreshWhileLinesFlow();
    void deviceStopsReading();
};

void MisbehavingDeviceTest::garbageAndBinaryBytes()
{
    FloodPeer peer;
    LinkWindow w({peer.path()});
    connectTo(w, peer);
    std::mt19937 random(20261220);
    std::string garbage;
    for (int i = 0; i < 256; ++i)  // every byte value once, NUL first
        garbage += static_cast<char>(i);
    garbage += '\n';
    while (garbage.size() < std::size_t{256} * 1024) {
        const auto byte = static_cast<char>(random() % 256);
        garbage += random() % 40 == 0 ? '\n' : byte;
    }
    garbage += "\r\r\n\xff\xfe\x00 tail without its line feed"s;
    peer.send(garbage);
    const QString expected = shownFor(garbage);
    QCOMPARE(waitForText(w, expected), expected);
    QVERIFY(w.connected());
    configureStillSends(w, peer);
}

void MisbehavingDeviceTest::hundredThousandLinesInOneBurst()
{
    FloodPeer peer;
    LinkWindow w({peer.path()});
    connectTo(w, peer);
    std::string burst;
    for (int i = 0; i < 100000; ++i)
        burst += "reply " + std::to_string(i) + (i % 7 == 0 ? " SAVED" : "") + "\r\n";
    peer.send(burst);
    const QString expected = shownFor(burst);
    QCOMPARE(waitForText(w, expected), expected);
    QCOMPARE(w.debugText->document()->blockCount(), 100001);
    QTRY_VERIFY(peer.drained());
    configureStillSends(w, peer);
}

// The held-back partial line is bounded: past 1 MiB it goes to the page as it
// stands and the next byte starts a new line, so the flood costs at most 1 MiB
// of buffer however long it runs.
void MisbehavingDeviceTest::floodWithoutLineFeed()
{
    FloodPeer peer;
    LinkWindow w({peer.path()});
    connectTo(w, peer);
    std::string flood(10'000'000, '\0');  // NOLINT(bugprone-string-constructor): a 10 MB flood is the point
    for (std::size_t i = 0; i < flood.size(); ++i)
        flood[i] = static_cast<char>('A' + (i / 1000) % 26);  // chunk edges show in the text
    peer.send(flood);
    // Nine whole chunks of 1 MiB reach the page while the flood is still going.
    const QString firstNine = keptOnPage(shownFor(flood.substr(0, 9 * kLineBound + 1)));
    QCOMPARE(waitForText(w, firstNine), firstNine);
    peer.send("\nafter the flood\n");
    const std::string all = flood + "\nafter the flood\n";
    const QString expected = shownFor(all);
    const QString kept = keptOnPage(expected);
    QCOMPARE(waitForText(w, kept), kept);
    const QStringList lines = expected.split('\n');
    // 9 chunks and the rest of the flood in rows of 4 KiB, "after the flood", ""
    const std::size_t rest = flood.size() - 9 * kLineBound;
    QCOMPARE(static_cast<std::size_t>(lines.size()),
             9 * (kLineBound / kShownRow) + (rest + kShownRow - 1) / kShownRow + 2);
    for (const QString& line : lines)
        QVERIFY(static_cast<std::size_t>(line.size()) <= kShownRow);
    configureStillSends(w, peer);
}

void MisbehavingDeviceTest::peerVanishesMidLine()
{
    auto peer = std::make_unique<FloodPeer>();
    FloodPeer next;
    LinkWindow w({peer->path(), next.path()});
    connectTo(w, *peer);
    const QString before("whole 1\nwhole 2\n");
    peer->send("whole 1\nwhole 2\nhalf of a li");
    QCOMPARE(waitForText(w, before), before);
    QTRY_VERIFY(peer->drained());
    peer.reset();  // gone in the middle of its line
    QTRY_VERIFY_WITH_TIMEOUT(w.connectedL->text() == "NOT CONNECTED", kPatience);
    QTest::qWait(200);
    QCOMPARE(w.debugText->toPlainText(), before);

    // The technician picks the other port: the half line is not glued to its
    // first line (connectTo empties the page of the lines before and the markers).
    connectTo(w, next);
    next.send("ne\nnext device\n");
    const QString after = "ne\nnext device\n";
    QCOMPARE(waitForText(w, after), after);
    configureStillSends(w, next);
}

// Refreshing the list closes the port under a stream of lines and selecting it
// again reopens it. Lines lost while it was closed are fine; every line shown
// is whole (or the rest of the one cut by the refresh) and in order.
void MisbehavingDeviceTest::refreshWhileLinesFlow()
{
    FloodPeer peer;
    LinkWindow w({peer.path()});
    connectTo(w, peer);
    peer.startStreaming();
    constexpr int refreshes = 10;
    for (int i = 0; i < refreshes; ++i) {
        QTest::qWait(100);
        w.reloadPorts->click();
        QVERIFY(w.connectedL->text() == "NOT CONNECTED");
        QTest::qWait(20);
        connectTo(w, peer);
    }
    QTest::qWait(100);
    peer.stopStreaming();
    QTRY_VERIFY_WITH_TIMEOUT(peer.drained(), kPatience);
    const int streamed = peer.streamed();
    peer.send("END\n");
    QTRY_VERIFY_WITH_TIMEOUT(w.debugText->toPlainText().endsWith("END\n"), kPatience);

    const QStringList lines = w.debugText->toPlainText().split('\n', Qt::SkipEmptyParts);
    static const QRegularExpression whole("^seq (\\d+)$");
    int last = -1, cut = 0, seen = 0;
    for (const QString& line : lines.mid(0, lines.size() - 1)) {
        const auto match = whole.match(line);
        if (!match.hasMatch()) {
            ++cut;
            continue;
        }
        const int n = match.captured(1).toInt();
        QVERIFY2(n > last, qPrintable(QString("seq %1 after seq %2").arg(n).arg(last)));
        QVERIFY(n < streamed);
        last = n;
        ++seen;
    }
    QVERIFY2(cut <= refreshes, qPrintable(QString("%1 cut lines").arg(cut)));
    QVERIFY(seen > 0);
    qInfo("streamed %d lines, %d shown whole, %d cut by a refresh", streamed, seen, cut);
}

// The device stops reading while the technician keeps pressing CONFIGURE,
// then reads again, four times over. Presses go out whole until the
// terminal's buffer is full; then they fail at the deadline, some cut part-way.
// Every document the device reads is whole or a cut piece on a line of its
// own, never two run together, and every document logged SENT arrived.
void MisbehavingDeviceTest::deviceStopsReading()
{
    FloodPeer peer;
    LinkWindow w({peer.path()});
    storeWorkedExample();
    connectTo(w, peer);
    w.find<DeviceLink>("deviceLink")->setWriteDeadline([](std::size_t) { return 50ms; });
    ErrorReports reports("continueButton");
    int presses = 0;
    const auto press = [&] {
        w.pressConfigure();
        ++presses;
    };
    const Output output = outputOf([&] {
        for (int round = 0; round < 4; ++round) {
            const qsizetype failedBefore = reports.texts.size();
            while (reports.texts.size() < failedBefore + 3 && presses < 1000)
                press();
            peer.received();  // reads again, everything waiting
            for (int i = 0; i < 3; ++i) {
                press();
                peer.received();
            }
        }
    });
    QVERIFY(presses < 1000);

    const QByteArray document = workedExampleDocument();
    int whole = 0, cut = 0, spliced = 0, empty = 0;
    const QByteArray received = peer.received();
    QVERIFY(received.endsWith('\n'));
    for (const QByteArray& line : received.chopped(1).split('\n')) {
        if (line == document)
            ++whole;
        else if (line.isEmpty())
            ++empty;
        else if (document.startsWith(line))
            ++cut;
        else
            ++spliced;
    }
    const int sent = static_cast<int>(output.out.count("--------------------SENT--------------"));
    const int failed = static_cast<int>(reports.texts.size());
    qInfo("%d presses: %d sent and received whole, %d failed (%d of them cut part-way), %d spliced, %d empty lines",
          presses, whole, failed, cut, spliced, empty);
    QCOMPARE(spliced, 0);
    QCOMPARE(whole, sent);
    QCOMPARE(sent + failed, presses);
    QVERIFY(cut <= failed);
    for (const QString& text : std::as_const(reports.texts))
        QVERIFY2(text.contains("The device stopped taking the configuration"), qPrintable(text));
}

QTEST_MAIN(MisbehavingDeviceTest)
#include "misbehaving_device_test.moc"
