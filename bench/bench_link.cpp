// SPDX-License-Identifier: MIT
// The receive path, the line's real pace, a long session and CONFIGURE: the real
// window on the offscreen platform, its serial port opened on the slave of a
// pseudo-terminal, a peer on the master. Floors: a bare QPlainTextEdit of the
// debug text's size fed from a pseudo-terminal of its own (bench/bare_feed.h),
// in the same run.
//   configure_overhead: CONFIGURE pressed until the peer has read the last
//      byte of the line.
//   receive_rate, receive_vs_bare, receive_stall, debug_page_memory,
//      flood_stall: 200,000 reply lines of 40 bytes written as fast as the
//      terminal takes them, until the last one is on the debug page, against the
//      bare edit fed the same burst; the worst lateness of a 1 ms timer
//      meanwhile; the debug page's memory against a bare QPlainTextEdit holding
//      the same text; then a 10 MB flood without a line feed, for its stall alone.
//   link_pace_cpu_*: 288 lines a second, one write a line, as a UART delivers
//      them: the CPU of the process with the debug page shown, hidden, and the
//      bare edit, each with the X server's share when run on one; and xterm
//      running cat on a pseudo-terminal fed the same way, on the same server;
//      and, as context, a Qt event loop that only reads each line (bench/bare_reader.h).
//   session_memory, copy_all_time, clear_time, clear_memory: 8.3 million lines
//      (eight hours at the line's limit) as fast as the peer writes them:
//      resident memory against a bare edit holding the same newest lines (a
//      process of its own), then copy all and CLEAR.
#include "bench/bare_feed.h"
#include "bench/bare_reader.h"
#include "bench/bench_home.h"
#include "bench/bench_records.h"
#include "bench/other_process_cpu.h"
#include "bench/process_usage.h"
#include "bench/pty_peer.h"
#include "bench/side_by_side.h"
#include "bench/stall_watch.h"
#include "bench/xterm_peer.h"
#include "store/settings_store.h"

#if __has_include("ui/window/design.h")
#define KELVARON_BENCH_HAS_WINDOW 1
#include "ui/window/debug_feed.h"
#include "ui/window/design.h"
#endif
#if __has_include("ui/app/application.h")
#include "ui/app/application.h"
#include "ui/app/start_up.h"
#endif

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace Kelvaron;
using namespace Kelvaron::Bench;

namespace {

const char* const linkFigures[] = {
    "configure_overhead",     "receive_rate",   "receive_vs_bare",      "receive_stall",
    "debug_page_memory",      "flood_stall",    "link_pace_cpu_shown",  "link_pace_cpu_vs_bare",
    "link_pace_cpu_vs_xterm", "line_to_screen", "link_pace_cpu_hidden", "session_memory",
    "session_memory_vs_bare", "copy_all_time",  "clear_time",           "clear_memory"};
int replyLines = 200000;  // a second argument sets fewer, for a profiler
constexpr int replyLineBytes = 40;
constexpr double lineRateAt115200 = 11520.0 / replyLineBytes;  // 8N1: ten bits a byte
constexpr std::size_t floodBytes = 10u << 20;

// Bytes the heap holds for the program now (small blocks and mapped ones).
double heapBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd);
}

// The product's diagnostics (the SENT log of every CONFIGURE) go to /dev/null while
// a loop runs; the figures keep the real standard output.
class QuietStdout {
public:
    QuietStdout()
    {
        std::fflush(stdout);
        saved_ = dup(STDOUT_FILENO);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        close(devNull);
    }
    ~QuietStdout()
    {
        std::fflush(stdout);
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
    }
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;

private:
    int saved_ = -1;
};

QTextDocument* documentOf(QWidget* textBox)
{
    if (auto* plain = qobject_cast<QPlainTextEdit*>(textBox))
        return plain->document();
    if (auto* rich = qobject_cast<QTextEdit*>(textBox))
        return rich->document();
    return nullptr;
}

// True when `line` is the last line of the document, whether or not a line end follows.
bool endsWithLine(QTextDocument* document, const QString& line)
{
    const QTextBlock last = document->lastBlock();
    return last.text() == line || (last.text().isEmpty() && last.previous().text() == line);
}

std::string replyText(long index)
{
    // 39 characters and the line feed.
    char line[64];
    const int length = std::snprintf(line, sizeof line, "reply %06ld from the device, all is well", index);
    std::string text(line, std::size_t(length));
    text.resize(replyLineBytes - 1, '.');
    return text + "\n";
}

// Runs the event loop for `ms`.
void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The CPU time of the whole process but the peer's writer over the wall time
// while the event loop runs `ms`.
// The process's CPU (the writer's thread not counted) and the X server's, when
// there is one, over the wall time of `ms`.
double cpuShareOver(int ms, PtyPeer& writer)
{
    const double cpuBefore = cpuSeconds() - writer.writerCpuSeconds() + xServerCpuSeconds();
    const auto start = Clock::now();
    runFor(ms);
    return (cpuSeconds() - writer.writerCpuSeconds() + xServerCpuSeconds() - cpuBefore) / secondsSince(start);
}

// The floor of the session's memory, in a process of its own so that it finds
// a fresh heap: a bare QPlainTextEdit of `size` holding reply lines
// [first, first + count), the debug page's newest lines. Prints the growth of
// resident memory from the edit holding one line.
int sessionFloor(long first, long count, QSize size)
{
    QPlainTextEdit bare;
    bare.resize(size);
    bare.setReadOnly(true);
    bare.setPlainText(QString::fromStdString(replyText(first)));
    bare.show();
    runFor(300);
    const double before = residentBytes();
    {
        QString text;
        text.reserve(qsizetype(count) * replyLineBytes);
        for (long i = first; i < first + count; ++i)
            text += QString::fromStdString(replyText(i));
        bare.setPlainText(text);
    }
    runFor(300);
    std::printf("%.0f\n", residentBytes() - before);
    return 0;
}

#ifdef KELVARON_BENCH_HAS_WINDOW

struct Window {
    design window;
    QComboBox* comports = nullptr;
    QAbstractButton* configBtn = nullptr;
    QWidget* debugText = nullptr;
};

// The window lists the pseudo-terminal as its only port, where it can be told to.
template <class Window, class Lister>
void listPortsWith(Window& window, Lister lister)
{
    if constexpr (requires { window.setPortLister(lister); })
        window.setPortLister(lister);
}

bool connectToPeer(Window& w, const PtyPeer& peer)
{
    w.comports = w.window.findChild<QComboBox*>("comports");
    w.configBtn = w.window.findChild<QAbstractButton*>("configBtn");
    w.debugText = w.window.findChild<QWidget*>("debugText");
    if (!w.comports || !w.configBtn || !w.debugText)
        return false;
    const QString name = QString::fromStdString(peer.slaveName());
    if (w.comports->findText(name) < 0)
        w.comports->addItem(name);  // a window without a port lister of its own
    const int entry = w.comports->findText(name);
    w.comports->setCurrentIndex(entry);
    QApplication::processEvents();
    const auto* status = w.window.findChild<QLabel*>("connectedL");
    return !status || status->text() == "CONNECTED!";
}

void figureConfigure(Window& w, PtyPeer& peer)
{
    constexpr int presses = 101;
    peer.startReading();
    std::vector<double> overheads;
    std::size_t lineBytes = 0;
    {
        QuietStdout quiet;
        for (int press = -5; press < presses; ++press) {
            const long before = peer.lines();
            const std::size_t bytesBefore = peer.bytesRead();
            const auto start = Clock::now();
            w.configBtn->click();
            QElapsedTimer waited;
            waited.start();
            while (peer.lines() == before && waited.elapsed() < 2000)
                QApplication::processEvents(QEventLoop::AllEvents);
            if (peer.lines() == before)
                break;
            lineBytes = peer.bytesRead() - bytesBefore;
            if (press >= 0)
                overheads.push_back(std::chrono::duration<double, std::micro>(peer.lastLineEnd() - start).count());
        }
    }
    peer.stopReading();
    if (overheads.size() != std::size_t(presses)) {
        printMissing("configure_overhead", "the peer did not receive the configuration line");
        return;
    }
    const double wireMs = lineBytes * 10 / 115200.0 * 1e3;
    printInfo("configure_overhead: %zu bytes on the line (wire time at 115200 baud 8N1 %.1f ms); press to last "
              "byte read by the peer %.0f us median, %.0f us worst of %d presses",
              lineBytes, wireMs, median(overheads), *std::max_element(overheads.begin(), overheads.end()), presses);
    printFigure("configure_overhead", median(overheads), "us", "<=", 2000, 0);
}

void clearDebugPage(Window& w)
{
    if (auto* clear = w.window.findChild<QAbstractButton*>("clear"))
        clear->click();
    QApplication::processEvents();
}

struct ReceiveRun {
    bool arrived = false;
    double seconds = 0;
    double worstStallMs = 0;
    double heapGrowth = 0;  // bytes, from before the first byte to after the last line
};

// One run: all reply lines written by the peer, until the last is on the page.
ReceiveRun receiveOnce(QTextDocument* document, PtyPeer& peer)
{
    std::string replies;
    replies.reserve(std::size_t(replyLines) * replyLineBytes);
    for (int i = 0; i < replyLines; ++i)
        replies += replyText(i);
    const QString lastLine = QString::fromStdString(replyText(replyLines - 1)).chopped(1);

    ReceiveRun run;
    const double heapBefore = heapBytes();
    StallWatch watch;
    const auto start = Clock::now();
    peer.startWriting(std::move(replies));
    run.arrived = watch.runUntil([&] { return endsWithLine(document, lastLine); }, 120000);
    run.seconds = secondsSince(start);
    peer.joinWriter();
    QApplication::processEvents();
    run.worstStallMs = watch.worstLatenessMs();
    run.heapGrowth = heapBytes() - heapBefore;
    return run;
}

// The same text in a bare QPlainTextEdit of the same size, shown the same way.
double bareEditBytes(const QString& text, QSize size)
{
    const double before = heapBytes();
    QPlainTextEdit bare;
    bare.resize(size);
    bare.setPlainText(text);
    bare.show();
    QApplication::processEvents();
    return heapBytes() - before;
}

// The same burst into the bare edit, from its own pseudo-terminal.
double bareReceiveSeconds(BareFeed& bare, PtyPeer& peer)
{
    std::string replies;
    replies.reserve(std::size_t(replyLines) * replyLineBytes);
    for (int i = 0; i < replyLines; ++i)
        replies += replyText(i);
    const QString lastLine = QString::fromStdString(replyText(replyLines - 1)).chopped(1);
    bare.edit.clear();
    bare.show();
    QApplication::processEvents();
    StallWatch watch;
    const auto start = Clock::now();
    peer.startWriting(std::move(replies));
    const bool arrived = watch.runUntil([&] { return bare.endsWith(lastLine); }, 120000);
    const double seconds = secondsSince(start);
    peer.joinWriter();
    bare.hide();
    bare.edit.clear();
    return arrived ? seconds : 0;
}

void figureReceive(Window& w, PtyPeer& peer)
{
    constexpr int runs = 3;
    const char* figures[] = {"receive_rate", "receive_vs_bare", "receive_stall", "debug_page_memory"};
    if (auto* debugButton = w.window.findChild<QAbstractButton*>("debugButton"))
        debugButton->click();  // the technician watches the replies arrive
    QApplication::processEvents();
    QTextDocument* document = documentOf(w.debugText);
    if (!document) {
        for (const char* name : figures)
            printMissing(name, "debugText is neither a QPlainTextEdit nor a QTextEdit");
        return;
    }

    PtyPeer barePeer;
    BareFeed bare(barePeer, w.debugText->size());
    PtyPeer readerPeer;
    BareReader reader(readerPeer);
    std::vector<double> rates, ratios, bareRates;
    double worstStallMs = 0, debugPageBytes = 0, bareBytes = 0;
    for (int run = 0; run < runs; ++run) {
        double bareSeconds = 0;
        if (run % 2 == 1)
            bareSeconds = bareReceiveSeconds(bare, barePeer);
        clearDebugPage(w);
        const ReceiveRun result = receiveOnce(document, peer);
        if (run % 2 == 0)
            bareSeconds = bareReceiveSeconds(bare, barePeer);
        if (!result.arrived || bareSeconds == 0) {
            for (const char* name : figures)
                printMissing(name, "the last line did not reach the debug page or the bare edit within 120 s");
            return;
        }
        rates.push_back(replyLines / result.seconds);
        bareRates.push_back(replyLines / bareSeconds);
        ratios.push_back(result.seconds / bareSeconds);
        worstStallMs = std::max(worstStallMs, result.worstStallMs);
        if (run == 0) {  // later runs refill a heap the first one left behind
            debugPageBytes = result.heapGrowth;
            bareBytes = bareEditBytes(document->toPlainText(), w.debugText->size());
        }
    }
    const double linesPerSecond = median(rates);
    printInfo("receive: %d lines of %d bytes, median of %d runs %.0f lines/s (%.0f to %.0f), debug page shown; "
              "the bare QPlainTextEdit fed the same burst %.0f lines/s; heap grew %.1f MB for the debug page "
              "(%d lines kept), %.1f MB for a bare QPlainTextEdit given the same text",
              replyLines, replyLineBytes, runs, linesPerSecond, *std::min_element(rates.begin(), rates.end()),
              *std::max_element(rates.begin(), rates.end()), median(bareRates), debugPageBytes / 1e6,
              document->blockCount() - 1, bareBytes / 1e6);
    printFigure("receive_rate", linesPerSecond / lineRateAt115200, "x line rate", ">=", 200, 1);
    printFigure("receive_vs_bare", median(ratios), "x bare time", "<=", 1.0);
    printFigure("receive_stall", worstStallMs, "ms", "<=", 50, 1);
    printFigure("debug_page_memory", debugPageBytes / bareBytes, "x", "<=", 1.2);
}

// Counts the paints of the widgets it watches.
class PaintCounter : public QObject {
public:
    void watch(QWidget* widget) { widget->installEventFilter(this); }
    long paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The time from a line's write to its being on screen: at each paint of the
// debug text the newest line on it is read (its number is in its text), and
// once the paint and its flush to the platform are done (a call queued from
// the paint runs after them) the oldest line that the previous paint did not
// show is timed from its deadline at the writer.
class LineToScreen : public QObject {
public:
    LineToScreen(QPlainTextEdit* text, const PtyPeer& peer) : text_(text), peer_(peer)
    {
        text->viewport()->installEventFilter(this);
    }
    // Times the lines from `first` on, line `first` being the writer's line 0.
    void start(long first)
    {
        first_ = first;
        shownUpTo_ = first - 1;
        timing_ = true;
    }
    void stop() { timing_ = false; }
    std::vector<double> delaysMs;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !timing_)
            return false;
        QTextBlock newest = text_->document()->lastBlock();
        if (newest.length() == 1)  // the empty line after the last line feed
            newest = newest.previous();
        bool number = false;
        const long shown = newest.text().mid(6, 6).toLong(&number);
        if (!number || shown <= shownUpTo_)
            return false;
        const Clock::time_point due = peer_.pacedLineDue(shownUpTo_ + 1 - first_, lineRateAt115200);
        shownUpTo_ = shown;
        QTimer::singleShot(0, this, [this, due] {
            delaysMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - due).count());
        });
        return false;
    }

private:
    QPlainTextEdit* text_;
    const PtyPeer& peer_;
    long first_ = 0, shownUpTo_ = -1;
    bool timing_ = false;
};

// The line's real pace: one line a write, 288 a second. Product shown, product
// hidden (the home page shown), the bare edit, the bare reader and, on an X
// server, xterm with cat take turns, in rotating order; the X server's CPU
// counts with each.
void figurePace(Window& w, PtyPeer& peer)
{
    constexpr int rounds = 3, settleMs = 500, measureMs = 4000;
    const char* const figures[] = {"link_pace_cpu_shown", "link_pace_cpu_vs_bare", "link_pace_cpu_vs_xterm",
                                   "line_to_screen", "link_pace_cpu_hidden"};
    auto* debugButton = w.window.findChild<QAbstractButton*>("debugButton");
    QWidget* debugPage = w.window.findChild<QWidget*>("debug");
    auto* back = debugPage ? debugPage->findChild<QAbstractButton*>("back") : nullptr;
    if (!debugButton || !back) {
        for (const char* name : figures)
            printMissing(name, "the window has no debug button or no back button on its debug page");
        return;
    }
    debugButton->click();  // the text box takes its size at its first show
    QApplication::processEvents();
    PtyPeer barePeer;
    BareFeed bare(barePeer, w.debugText->size());
    PtyPeer readerPeer;
    BareReader reader(readerPeer);
    // The terminal of the debug text's size in the default font (6 by 13
    // pixels), beside the window.
    PtyPeer xtermPeer;
    std::optional<XtermPeer> xterm;
    if (xServerPid() > 0)
        xterm.emplace(xtermPeer, w.debugText->width() / 6, w.debugText->height() / 13, w.window.width() + 20);
    const bool withXterm = xterm && xterm->running();
    // Numbered on from turn to turn, so a line's text tells which it is.
    long firstOfTurn = 0;
    const auto line = [&firstOfTurn](long i) { return replyText(firstOfTurn + i); };
    LineToScreen onScreen(qobject_cast<QPlainTextEdit*>(w.debugText), peer);
    std::vector<double> shown, hidden, bareShares, xtermShares, readerShares;
    long linesPaced = 0;
    PaintCounter pagePaints, barePaints;
    long pagePaintsMeasured = 0, barePaintsMeasured = 0;
    pagePaints.watch(qobject_cast<QPlainTextEdit*>(w.debugText)->viewport());
    barePaints.watch(bare.edit.viewport());
    const auto measure = [&](PtyPeer& writer, std::vector<double>& into) {
        if (&into == &shown)
            onScreen.start(firstOfTurn);
        writer.startPacing(lineRateAt115200, line);
        runFor(settleMs);
        const long before = writer.paced();
        const long pageBefore = pagePaints.paints, bareBefore = barePaints.paints;
        const double xtermBefore = withXterm ? xterm->cpuSeconds() : 0;
        const auto start = Clock::now();
        const double share = cpuShareOver(measureMs, writer);
        // xterm and cat are processes of their own: their CPU is added to the
        // X server's and this process's (idle meanwhile, as on another turn).
        into.push_back(&into == &xtermShares ? share + (xterm->cpuSeconds() - xtermBefore) / secondsSince(start)
                                             : share);
        if (&into == &shown)
            pagePaintsMeasured += pagePaints.paints - pageBefore;
        if (&into == &bareShares)
            barePaintsMeasured += barePaints.paints - bareBefore;
        linesPaced += writer.paced() - before;
        writer.stopPacing();
        firstOfTurn += writer.paced();
        runFor(200);  // the last lines in
        onScreen.stop();
    };
    const int turns = withXterm ? 5 : 4;
    for (int round = 0; round < rounds; ++round) {
        for (int turn = 0; turn < turns; ++turn) {
            switch ((round + turn) % turns) {
            case 0:
                debugButton->click();
                measure(peer, shown);
                break;
            case 1:
                back->click();
                measure(peer, hidden);
                break;
            case 2:
                debugButton->click();  // no arrows move meanwhile
                bare.show();
                measure(barePeer, bareShares);
                bare.hide();
                break;
            case 3:
                debugButton->click();  // no arrows move, no text arrives
                measure(readerPeer, readerShares);
                break;
            default:
                debugButton->click();
                measure(xtermPeer, xtermShares);
                break;
            }
        }
    }
    clearDebugPage(w);
    const double perSecond = linesPaced / (double(turns) * rounds * measureMs / 1000.0);
    const bool onX = xServerPid() > 0;
    char xtermText[96] = "not run (no X server of the run's own, or no xterm)";
    if (withXterm)
        std::snprintf(xtermText, sizeof xtermText, "%.2f %% (xterm, cat and the X server)", median(xtermShares) * 100);
    printInfo("link_pace_cpu: %.0f lines/s written one a write (target pace %.0f); CPU of the whole process over "
              "wall time (the peer's writer thread not counted)%s, median of %d rounds of %d s: debug page shown "
              "%.2f %%, hidden %.2f %%, bare QPlainTextEdit %.2f %%, xterm running cat %s; viewport paints a "
              "second: debug page %.1f, bare edit %.1f",
              perSecond, lineRateAt115200, onX ? " plus the X server's" : ", offscreen", rounds, measureMs / 1000,
              median(shown) * 100, median(hidden) * 100, median(bareShares) * 100, xtermText,
              pagePaintsMeasured / (rounds * measureMs / 1000.0), barePaintsMeasured / (rounds * measureMs / 1000.0));
    printInfo("link_pace_cpu: a Qt event loop woken by each line and reading it, nothing more (a QSocketNotifier on a "
              "pseudo-terminal of its own, the debug page shown with nothing arriving) %.2f %%%s; %lld bytes read",
              median(readerShares) * 100, onX ? " with the X server" : "", reader.bytes);
    std::vector<double>& delays = onScreen.delaysMs;
    std::sort(delays.begin(), delays.end());
    if (!delays.empty())
        printInfo("line_to_screen: from a line's write to the end of the paint that shows it, debug page shown, "
                  "%zu paints: median %.1f ms, 99th percentile %.1f ms, worst %.1f ms (frame interval %d ms)",
                  delays.size(), median(delays), delays[delays.size() * 99 / 100], delays.back(), DebugFeed::frameMs);
    printFigure("link_pace_cpu_shown", median(shown) * 100, "% of a core", "<=", 3);
    printFigure("link_pace_cpu_vs_bare", median(shown) / median(bareShares), "x", "<=", 0.2);
    if (withXterm)
        printFigure("link_pace_cpu_vs_xterm", median(shown) / median(xtermShares), "x", "<=", 0.3);
    else
        printMissing("link_pace_cpu_vs_xterm", "no X server of the run's own, or xterm did not start");
    printFigure("link_pace_cpu_hidden", median(hidden) * 100, "% of a core", "<=", 1.2);
    if (delays.empty())
        printMissing("line_to_screen", "no paint of the debug page showed a paced line");
    else
        printFigure("line_to_screen", delays.back(), "ms", "<=", 100, 1);
}

// The bare edit's memory for the page's newest lines, from a process of its own.
double bareSessionBytes(long first, long count, QSize size)
{
    char command[512];
    std::snprintf(command, sizeof command, "/proc/%d/exe session-floor %ld %ld %d %d", int(getpid()), first, count,
                  size.width(), size.height());
    FILE* child = popen(command, "r");
    if (!child)
        return 0;
    double bytes = 0;
    if (std::fscanf(child, "%lf", &bytes) != 1)
        bytes = 0;
    return pclose(child) == 0 ? bytes : 0;
}

// Eight hours at the line's limit, compressed: as fast as the peer writes.
void figureSession(Window& w, PtyPeer& peer)
{
    constexpr long sessionLines = 8'300'000;
    const char* figures[] = {"session_memory", "session_memory_vs_bare", "copy_all_time", "clear_time", "clear_memory"};
    auto* text = qobject_cast<QPlainTextEdit*>(w.debugText);
    auto* clear = w.window.findChild<QAbstractButton*>("clear");
    if (auto* debugButton = w.window.findChild<QAbstractButton*>("debugButton"))
        debugButton->click();
    if (!text || !clear) {
        for (const char* name : figures)
            printMissing(name, "the debug text is no QPlainTextEdit or CLEAR is missing");
        return;
    }
    clearDebugPage(w);
    runFor(300);
    QTextDocument* document = text->document();
    const double emptyBytes = residentBytes();
    double firstLineBytes = 0;
    const QString lastLine = QString::fromStdString(replyText(sessionLines - 1)).chopped(1);
    StallWatch watch;
    const auto start = Clock::now();
    peer.startWritingLines(sessionLines, [](long i) { return replyText(i); });
    const bool arrived = watch.runUntil(
        [&] {
            if (firstLineBytes == 0 && document->characterCount() > 1)
                firstLineBytes = residentBytes();
            return endsWithLine(document, lastLine);
        },
        900000);
    const double seconds = secondsSince(start);
    peer.joinWriter();
    if (!arrived) {
        for (const char* name : figures)
            printMissing(name, "the last line did not reach the debug page within 15 minutes");
        return;
    }
    runFor(300);
    const double fullBytes = residentBytes();
    const long kept = document->blockCount() - 1;
    const double bareBytes = bareSessionBytes(sessionLines - kept, kept, text->size());

    const auto copyStart = Clock::now();
    text->selectAll();
    text->copy();
    QApplication::processEvents();
    const double copyMs = secondsSince(copyStart) * 1e3;
    const bool copied = QGuiApplication::clipboard()->text().size() == document->characterCount() - 1;

    const auto clearStart = Clock::now();
    clear->click();
    QApplication::processEvents();
    const double clearMs = secondsSince(clearStart) * 1e3;
    // What the clipboard holds is the technician's, not the page's.
    QGuiApplication::clipboard()->clear();
    runFor(300);
    const double clearedBytes = residentBytes();
    const struct mallinfo2 heap = mallinfo2();

    printInfo("session: %ld lines in %.1f s (%.0f lines/s), debug page shown, %ld kept; resident memory: "
              "%.1f MB before the first line, %.1f MB at it, %.1f MB after the last, %.1f MB after CLEAR; the "
              "bare QPlainTextEdit holding the same %ld lines grew %.1f MB; select all and copy %.0f ms (%s), "
              "CLEAR %.1f ms; after it the heap holds %.1f MB in use and %.1f MB free",
              sessionLines, seconds, sessionLines / seconds, kept, emptyBytes / 1e6, firstLineBytes / 1e6,
              fullBytes / 1e6, clearedBytes / 1e6, kept, bareBytes / 1e6, copyMs,
              copied ? "the whole text on the clipboard" : "THE CLIPBOARD DOES NOT HOLD THE TEXT", clearMs,
              double(heap.uordblks + heap.hblkhd) / 1e6, double(heap.fordblks) / 1e6);
    printFigure("session_memory", (fullBytes - firstLineBytes) / 1e6, "MB", "<=", 100, 1);
    if (bareBytes > 0)
        printFigure("session_memory_vs_bare", (fullBytes - firstLineBytes) / bareBytes, "x", "<=", 1.2);
    else
        printMissing("session_memory_vs_bare", "the bare edit's process gave no figure");
    printFigure("copy_all_time", copyMs, "ms", "<=", 1000, 0);
    printFigure("clear_time", clearMs, "ms", "<=", 50, 1);
    printFigure("clear_memory", (clearedBytes - emptyBytes) / 1e6, "MB above the empty page", "<=", 10, 1);
}

void figureFlood(Window& w, PtyPeer& peer)
{
    clearDebugPage(w);
    StallWatch watch;
    const auto start = Clock::now();
    peer.startWriting(std::string(floodBytes, 'x'));
    // The terminal takes no more than its buffer ahead of the reader, so once the
    // writer is done the rest is read within a few ticks; give it 200 ms.
    std::optional<Clock::time_point> written;
    const bool done = watch.runUntil(
        [&] {
            if (!written && peer.writerDone())
                written = Clock::now();
            return written && Clock::now() - *written > std::chrono::milliseconds(200);
        },
        120000);
    peer.joinWriter();
    if (!done) {
        printMissing("flood_stall", "the flood was not taken within 120 s");
        return;
    }
    printInfo("flood: %zu bytes without a line feed taken in %.2f s", floodBytes,
              std::chrono::duration<double>(*written - start).count());
    printFigure("flood_stall", watch.worstLatenessMs(), "ms", "<=", 50, 1);
}

// Not a figure: the window with its debug page shown (or its home page), a
// peer at the line's real pace for `seconds`, for watching with top beside it; a picture of the
// window at the end when a file is named.
void watchAtPace(Window& w, PtyPeer& peer, bool debugShown, int seconds, const QString& picture)
{
    auto* debugButton = w.window.findChild<QAbstractButton*>("debugButton");
    if (debugButton && debugShown)
        debugButton->click();
    std::printf("pid %d: %d lines a second for %d s, %s page shown\n", int(getpid()), int(lineRateAt115200), seconds,
                debugShown ? "debug" : "home");
    std::fflush(stdout);
    const double cpuBefore = cpuSeconds();
    const auto start = Clock::now();
    peer.startPacing(lineRateAt115200, [](long i) { return replyText(i); });
    runFor(seconds * 1000);
    peer.stopPacing();
    runFor(200);
    std::printf("%ld lines, CPU of the process %.2f %% of a core (the peer's writer included), resident %.1f MB\n",
                peer.paced(), (cpuSeconds() - cpuBefore) / secondsSince(start) * 100, residentBytes() / 1e6);
    if (!picture.isEmpty())
        w.window.grab().save(picture);
}

#endif

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 6 && std::string(argv[1]) == "session-floor") {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
#if __has_include("ui/app/application.h")
        setUpApplication(app);
#endif
        return sessionFloor(std::atol(argv[2]), std::atol(argv[3]), QSize(std::atoi(argv[4]), std::atoi(argv[5])));
    }
    BenchHome home("link");
    const WorkedExample example;
    if (!(saveSerialConfig("settings.db", example.serial) && saveLoRaConfig("settings.db", example.lora)
          && saveWiFiConfig("settings.db", example.wifi) && saveEthernetInConfig("settings.db", example.ethernetIn)
          && saveEthernetOutConfig("settings.db", example.ethernetOut)))
        std::fprintf(stderr, "the worked example could not be stored\n");

#ifdef KELVARON_BENCH_HAS_WINDOW
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
#if __has_include("ui/app/application.h")
    setUpApplication(app);  // as the program does before it builds the window
    tuneAllocator();        // the part of its process set-up the page's memory depends on
#endif
    PtyPeer peer;
    Window w;
    auto lister = [&peer] { return QStringList{QString::fromStdString(peer.slaveName())}; };
    listPortsWith(w.window, lister);
    w.window.show();
    // The debug page and the port list come once the first frame is painted.
    QElapsedTimer started;
    started.start();
    while (!w.window.findChild<QWidget*>("debugText") && started.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    QApplication::processEvents();
    if (!connectToPeer(w, peer)) {
        for (const char* name : linkFigures)
            printMissing(name, "the window could not open the pseudo-terminal as its port");
        return 1;
    }
    // Without an argument every part runs; "configure", "receive", "flood", "pace",
    // "session" or a list of them (receive,flood) runs those; "watch SECONDS
    // [PICTURE]" runs the window at the line's pace for watching, the debug
    // page shown; "watch-home SECONDS" the same with the home page shown.
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (only == "watch" || only == "watch-home") {
        watchAtPace(w, peer, only == "watch", argc > 2 ? std::atoi(argv[2]) : 180,
                    argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString());
        return 0;
    }
    if (argc > 2)
        replyLines = std::atoi(argv[2]);
    if (only.isEmpty() || only.contains("configure"))
        figureConfigure(w, peer);
    if (only.isEmpty() || only.contains("receive"))
        figureReceive(w, peer);
    if (only.isEmpty() || only.contains("flood"))
        figureFlood(w, peer);
    if (only.isEmpty() || only.contains("pace"))
        figurePace(w, peer);
    if (only.isEmpty() || only.contains("session"))
        figureSession(w, peer);
    return 0;
#else
    (void)argc;
    (void)argv;
    for (const char* name : linkFigures)
        printMissing(name, "the window is not built yet");
    return 1;
#endif
}
