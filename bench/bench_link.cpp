// Figures 3 and 5: the real window on the offscreen platform, its serial port
// opened on the slave of a pseudo-terminal, a peer on the master.
//   5. CONFIGURE pressed until the peer has read the last byte of the line.
//   3. 200,000 reply lines of 40 bytes written as fast as the terminal takes them,
//      until the last one is on the debug page; the worst lateness of a 1 ms timer
//      meanwhile; the debug page's memory against a bare QPlainTextEdit holding the
//      same text; then a 10 MB flood without a line feed, for its stall alone.
#include "bench/bench_home.h"
#include "bench/bench_records.h"
#include "bench/pty_peer.h"
#include "bench/side_by_side.h"
#include "store/settings_store.h"

#if __has_include("ui/design.h")
#define KELVARON_BENCH_HAS_WINDOW 1
#include "ui/design.h"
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

#include <cstdio>
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace Kelvaron;
using namespace Kelvaron::Bench;

namespace {

constexpr int replyLines = 200000;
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
    char line[replyLineBytes + 1];
    std::snprintf(line, sizeof line, "reply %06d from the device, all is well\n", index);
    return std::string(line, replyLineBytes - 1) + "\n";
}

#ifdef KELVARON_BENCH_HAS_WINDOW

struct Window {
    design window;
    QComboBox* comports = nullptr;
    QAbstractButton* configBtn = nullptr;
    QWidget* debugText = nullptr;
};

bool connectToPeer(Window& w, const PtyPeer& peer)
{
    w.comports = w.window.findChild<QComboBox*>("comports");
    w.configBtn = w.window.findChild<QAbstractButton*>("configBtn");
    w.debugText = w.window.findChild<QWidget*>("debugText");
    if (!w.comports || !w.configBtn || !w.debugText)
        return false;
    const int entry = w.comports->findText(QString::fromStdString(peer.slaveName()));
    if (entry < 0)
        return false;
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
              lineBytes, wireMs, median(overheads), *std::max_element(overheads.begin(), overheads.end()),
              presses);
    printFigure("configure_overhead", median(overheads), "us", "<=", 2000, 0);
}

void figureReceive(Window& w, PtyPeer& peer)
{
    if (auto* debugButton = w.window.findChild<QAbstractButton*>("debugButton"))
        debugButton->click();  // the technician watches the replies arrive
    QApplication::processEvents();
    QTextDocument* document = documentOf(w.debugText);
    if (!document) {
        printMissing("receive_rate", "debugText is neither a QPlainTextEdit nor a QTextEdit");
        return;
    }

    std::string replies;
    replies.reserve(std::size_t(replyLines) * replyLineBytes);
    for (int i = 0; i < replyLines; ++i)
        replies += replyText(i);
    const QString lastLine = QString::fromStdString(replyText(replyLines - 1)).chopped(1);

    const double heapBefore = heapBytes();
    StallWatch watch;
    const auto start = Clock::now();
    peer.startWriting(std::move(replies));
    const bool arrived = watch.runUntil([&] { return endsWithLine(document, lastLine); }, 120000);
    const double seconds = secondsSince(start);
    peer.joinWriter();
    if (!arrived) {
        printMissing("receive_rate", "the last line did not reach the debug page within 120 s");
        return;
    }
    QApplication::processEvents();
    const double debugPageBytes = heapBytes() - heapBefore;

    // The same text in a bare QPlainTextEdit of the same size, shown the same way.
    double bareBytes = 0;
    {
        const QString text = document->toPlainText();
        const double bareBefore = heapBytes();
        auto* bare = new QPlainTextEdit;
        bare->resize(w.debugText->size());
        bare->setPlainText(text);
        bare->show();
        QApplication::processEvents();
        bareBytes = heapBytes() - bareBefore;
        delete bare;
    }

    const double linesPerSecond = replyLines / seconds;
    printInfo("receive: %d lines of %d bytes in %.2f s, %.0f lines/s; heap grew %.1f MB for the debug page, "
              "%.1f MB for the bare QPlainTextEdit",
              replyLines, replyLineBytes, seconds, linesPerSecond, debugPageBytes / 1e6, bareBytes / 1e6);
    printFigure("receive_rate", linesPerSecond / lineRateAt115200, "x line rate", ">=", 200, 1);
    printFigure("receive_stall", watch.worstLatenessMs(), "ms", "<=", 50, 1);
    printFigure("debug_page_memory", debugPageBytes / bareBytes, "x", "<=", 1.2);
}

void figureFlood(Window& w, PtyPeer& peer)
{
    if (auto* clear = w.window.findChild<QAbstractButton*>("clear"))
        clear->click();
    QApplication::processEvents();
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
    if (!(saveSerialConfig("settings.db", example.serial) && saveLoRaConfig("settings.db", example.lora) &&
          saveWiFiConfig("settings.db", example.wifi) && saveEthernetInConfig("settings.db", example.ethernetIn) &&
          saveEthernetOutConfig("settings.db", example.ethernetOut)))
        std::fprintf(stderr, "the worked example could not be stored\n");

#ifdef KELVARON_BENCH_HAS_WINDOW
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PtyPeer peer;
    Window w;
    w.window.setPortLister([&peer] { return QStringList{QString::fromStdString(peer.slaveName())}; });
    w.window.show();
    QApplication::processEvents();
    if (!connectToPeer(w, peer)) {
        for (const char* name : {"configure_overhead", "receive_rate", "receive_stall", "debug_page_memory", "flood_stall"})
            printMissing(name, "the window could not open the pseudo-terminal as its port");
        return 1;
    }
    printInfo("window: %dx%d", w.window.width(), w.window.height());
    figureConfigure(w, peer);
    figureReceive(w, peer);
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
