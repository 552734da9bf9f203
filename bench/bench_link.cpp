// SPDX-License-Identifier: MIT
// The receive path and CONFIGURE: the real window on the offscreen platform, its
// serial port opened on the slave of a pseudo-terminal, a peer on the master.
//   configure_overhead: CONFIGURE pressed until the peer has read the last
//      byte of the line.
//   receive_rate, receive_stall, debug_page_memory, flood_stall: 200,000 reply
//      lines of 40 bytes written as fast as the terminal takes them, until the
//      last one is on the debug page; the worst lateness of a 1 ms timer
//      meanwhile; the debug page's memory against a bare QPlainTextEdit holding
//      the same text; then a 10 MB flood without a line feed, for its stall alone.
#include "bench/bench_home.h"
#include "bench/bench_records.h"
#include "bench/pty_peer.h"
#include "bench/side_by_side.h"
#include "store/settings_store.h"

#if __has_include("ui/window/design.h")
#define KELVARON_BENCH_HAS_WINDOW 1
#include "ui/window/design.h"
#endif
#if __has_include("ui/app/application.h")
#include "ui/app/application.h"
#endif

#include <QAbstractButton>
#include <QApplication>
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
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace Kelvaron;
using namespace Kelvaron::Bench;

namespace {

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

// Runs the event loop with a 1 ms precise timer that records its worst lateness,
// until `done` says so or the time-out passes. Returns false on the time-out.
class StallWatch {
public:
    bool runUntil(const std::function<bool()>& done, int timeoutMs)
    {
        QEventLoop loop;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        tick.setInterval(1);
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0;
        bool finished = false;
        QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
            const qint64 now = clock.nsecsElapsed();
            worstLatenessMs_ = std::max(worstLatenessMs_, (now - last) / 1e6 - 1.0);
            last = now;
            if (done()) {
                finished = true;
                loop.quit();
            } else if (now > qint64(timeoutMs) * 1000000) {
                loop.quit();
            }
        });
        tick.start();
        loop.exec();
        return finished;
    }
    double worstLatenessMs() const { return worstLatenessMs_; }

private:
    double worstLatenessMs_ = 0;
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

std::string replyText(int index)
{
    // 39 characters and the line feed.
    char line[64];
    const int length = std::snprintf(line, sizeof line, "reply %06d from the device, all is well", index);
    std::string text(line, std::size_t(length));
    text.resize(replyLineBytes - 1, '.');
    return text + "\n";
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

void figureReceive(Window& w, PtyPeer& peer)
{
    constexpr int runs = 3;
    if (auto* debugButton = w.window.findChild<QAbstractButton*>("debugButton"))
        debugButton->click();  // the technician watches the replies arrive
    QApplication::processEvents();
    QTextDocument* document = documentOf(w.debugText);
    if (!document) {
        for (const char* name : {"receive_rate", "receive_stall", "debug_page_memory"})
            printMissing(name, "debugText is neither a QPlainTextEdit nor a QTextEdit");
        return;
    }

    std::vector<double> rates;
    double worstStallMs = 0, debugPageBytes = 0, bareBytes = 0;
    for (int run = 0; run < runs; ++run) {
        clearDebugPage(w);
        const ReceiveRun result = receiveOnce(document, peer);
        if (!result.arrived) {
            for (const char* name : {"receive_rate", "receive_stall", "debug_page_memory"})
                printMissing(name, "the last line did not reach the debug page within 120 s");
            return;
        }
        rates.push_back(replyLines / result.seconds);
        worstStallMs = std::max(worstStallMs, result.worstStallMs);
        if (run == 0) {  // later runs refill a heap the first one left behind
            debugPageBytes = result.heapGrowth;
            bareBytes = bareEditBytes(document->toPlainText(), w.debugText->size());
        }
    }
    const double linesPerSecond = median(rates);
    printInfo("receive: %d lines of %d bytes, median of %d runs %.0f lines/s (%.0f to %.0f), debug page shown; "
              "heap grew %.1f MB for the debug page, %.1f MB for the bare QPlainTextEdit",
              replyLines, replyLineBytes, runs, linesPerSecond, *std::min_element(rates.begin(), rates.end()),
              *std::max_element(rates.begin(), rates.end()), debugPageBytes / 1e6, bareBytes / 1e6);
    printFigure("receive_rate", linesPerSecond / lineRateAt115200, "x line rate", ">=", 200, 1);
    printFigure("receive_stall", worstStallMs, "ms", "<=", 50, 1);
    printFigure("debug_page_memory", debugPageBytes / bareBytes, "x", "<=", 1.2);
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

#endif

}  // namespace

int main(int argc, char** argv)
{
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
#endif
    PtyPeer peer;
    Window w;
    auto lister = [&peer] { return QStringList{QString::fromStdString(peer.slaveName())}; };
    listPortsWith(w.window, lister);
    w.window.show();
    QApplication::processEvents();
    if (!connectToPeer(w, peer)) {
        for (const char* name :
             {"configure_overhead", "receive_rate", "receive_stall", "debug_page_memory", "flood_stall"})
            printMissing(name, "the window could not open the pseudo-terminal as its port");
        return 1;
    }
    // Without an argument every part runs; "configure", "receive", "flood" or a list
    // of them (receive,flood) runs those.
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (argc > 2)
        replyLines = std::atoi(argv[2]);
    if (only.isEmpty() || only.contains("configure"))
        figureConfigure(w, peer);
    if (only.isEmpty() || only.contains("receive"))
        figureReceive(w, peer);
    if (only.isEmpty() || only.contains("flood"))
        figureFlood(w, peer);
    return 0;
#else
    (void)argc;
    (void)argv;
    for (const char* name : {"configure_overhead", "receive_rate", "receive_stall", "debug_page_memory", "flood_stall"})
        printMissing(name, "the window is not built yet");
    return 1;
#endif
}
