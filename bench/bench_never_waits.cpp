// SPDX-License-Identifier: MIT
// The window's event loop while what it waits for does not come: the longest
// gap between two turns of the loop (a 1 ms precise timer's worst lateness)
// from the press to its outcome, in the real window on the offscreen
// platform.
//   gap_stalled_configure_small: CONFIGURE to a device that has stopped
//      reading and whose input is full (the default deadline, about 2 s).
//   gap_stalled_configure_large: the same with a document of 100 KB (an
//      Ethernet out end point that long), about 19.5 s.
//   gap_locked_save, gap_locked_page_open, gap_locked_configure: another
//      process holds settings.db in BEGIN EXCLUSIVE for longer than the
//      store's 2 s wait, during SAVE on the Ethernet in page, the opening of
//      that page, and CONFIGURE.
//   gap_slow_keychain_page_open, gap_slow_keychain_configure: a keychain
//      that takes 3 s to answer, during the opening of the Wi-Fi page and
//      CONFIGURE.
// Target for each: no gap over 50 ms.
#include "bench/bench_home.h"
#include "bench/bench_records.h"
#include "bench/pty_peer.h"
#include "bench/side_by_side.h"
#include "bench/stall_watch.h"
#include "core/configure_command.h"
#include "store/key_source.h"
#include "store/passphrase_seal.h"
#include "store/settings_store.h"
#include "store/sqlite_handles.h"
#include "ui/app/application.h"
#include "ui/pages/settings_page.h"
#include "ui/window/design.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

using namespace Kelvaron;
using namespace Kelvaron::Bench;

namespace {

constexpr int holdMs = 3000;  // past the store's 2 s wait

// A process of its own, forked before the application starts any thread,
// that takes settings.db's lock on request and holds it for holdMs.
class LockHolder {
public:
    LockHolder()
    {
        if (::pipe(ask_) != 0 || ::pipe(told_) != 0) {
            std::perror("pipe");
            std::exit(2);
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ask_[1]);  // so that the parent's close ends the loop below
            ::close(told_[0]);
            char request = 0;
            while (::read(ask_[0], &request, 1) == 1) {
                sqlite3* db = nullptr;
                sqlite3_open("settings.db", &db);
                const bool held = sqlite3_exec(db, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr) == SQLITE_OK;
                (void)!::write(told_[1], held ? "L" : "F", 1);
                ::usleep(holdMs * 1000);
                sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
                sqlite3_close(db);
            }
            ::_exit(0);
        }
    }
    ~LockHolder()
    {
        ::close(ask_[1]);
        ::close(told_[0]);
        ::waitpid(pid_, nullptr, 0);
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    // True once the other process holds the lock.
    bool hold()
    {
        char answer = 0;
        return ::write(ask_[1], "h", 1) == 1 && ::read(told_[0], &answer, 1) == 1 && answer == 'L';
    }

private:
    int ask_[2]{};
    int told_[2]{};
    pid_t pid_ = -1;
};

// Runs the event loop until `done` (or the time-out) and gives the longest
// gap between two of its turns beyond the 1 ms asked.
double longestGapMs(const std::function<bool()>& done, int timeoutMs, bool& finished)
{
    StallWatch watch;
    finished = watch.runUntil(done, timeoutMs);
    return watch.worstLatenessMs();
}

// Answers every error report with Continue, as the technician would.
class ReportAnswerer {
public:
    ReportAnswerer()
    {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                if (auto* button = box->findChild<QAbstractButton*>("continueButton")) {
                    ++answered;
                    button->click();
                }
        });
        poll_.start(20);
    }
    int answered = 0;

private:
    QTimer poll_;
};

// A desktop keychain that takes holdMs to answer each ask (a keyring just
// unlocked, or swapped out), sealing and opening with one key.
class SlowKeychain final : public KeySource {
public:
    std::string_view tag() const override { return "benchkeychain"; }
    KeyResult key(KeyUse) override { return {key_, {}}; }
    bool mayWait() const override { return true; }
    void prepare(KeyUse, const std::function<void()>& answered) override { QTimer::singleShot(holdMs, answered); }

private:
    SecretKey key_ = SecretKey::random();
};

void settle(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

struct BenchWindow {
    design window;
    PtyPeer peer;
    QAbstractButton* configBtn = nullptr;
    ConfigureCommand* command = nullptr;
    ReportAnswerer answerer;

    template <class T = QWidget>
    T* find(const char* name)
    {
        return window.findChild<T*>(name);
    }

    // CONFIGURE pressed until the command is over.
    void measureConfigure(const char* figure, int timeoutMs, const std::function<void()>& before = {})
    {
        bool over = false;
        const QMetaObject::Connection c = QObject::connect(command, &ConfigureCommand::finished, [&] { over = true; });
        if (before)
            before();
        QElapsedTimer took;
        took.start();
        configBtn->click();
        bool finished = false;
        const double gap = longestGapMs([&] { return over; }, timeoutMs, finished);
        QObject::disconnect(c);
        if (!finished) {
            printMissing(figure, "CONFIGURE did not finish in time");
            return;
        }
        printInfo("%s: the command over after %lld ms, %d error reports answered so far", figure, took.elapsed(),
                  answerer.answered);
        printFigure(figure, gap, "ms", "<=", 50, 1);
    }

    // The device reads again, and everything it had not read is gone.
    void drainDevice()
    {
        peer.startReading();
        settle(500);
        peer.stopReading();
    }
};

// The far end's input fills up: a device that stopped reading long ago.
void fillTheDevice(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY);
    // The kernel moves what it took on to the far end's reader in the
    // background, which makes room again: fill until a pause makes none.
    const char junk[256] = {};
    for (bool took = fd >= 0; took;) {
        took = false;
        while (::write(fd, junk, sizeof junk) > 0)
            took = true;
        ::usleep(100 * 1000);
    }
    if (fd >= 0)
        ::close(fd);
}

SettingsPage* openEthernetIn(BenchWindow& b)
{
    b.find<QAbstractButton>("cableBtn")->click();
    auto* page = b.find<SettingsPage>("ethernetSettingsPage");
    return page;
}

void measurePage(const char* figure, const std::function<SettingsPage*()>& press)
{
    QElapsedTimer took;
    took.start();
    SettingsPage* page = press();
    if (!page) {
        printMissing(figure, "no Ethernet in page");
        return;
    }
    bool finished = false;
    const QPointer<SettingsPage> guard(page);
    const double gap = longestGapMs([&] { return !guard || !guard->working(); }, 20000, finished);
    if (!finished) {
        printMissing(figure, "the page did not finish in time");
        return;
    }
    printInfo("%s: after %lld ms the page says \"%s\"", figure, took.elapsed(),
              qPrintable(guard->findChild<QLabel*>("saveStatusL")->text().left(80)));
    printFigure(figure, gap, "ms", "<=", 50, 1);
}

}  // namespace

int main(int argc, char** argv)
{
    BenchHome home("never-waits");
    const WorkedExample example;
    if (!(saveSerialConfig("settings.db", example.serial) && saveLoRaConfig("settings.db", example.lora)
          && saveWiFiConfig("settings.db", example.wifi) && saveEthernetInConfig("settings.db", example.ethernetIn)
          && saveEthernetOutConfig("settings.db", example.ethernetOut)))
        std::fprintf(stderr, "the worked example could not be stored\n");
    LockHolder lock;  // before any thread

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setUpApplication(app);
    BenchWindow b;
    const QString port = QString::fromStdString(b.peer.slaveName());
    b.window.setPortLister([port] { return QStringList{port}; });
    b.window.show();
    QElapsedTimer started;
    started.start();
    while (!b.find("debugText") && started.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    settle(200);
    auto* comports = b.find<QComboBox>("comports");
    b.configBtn = b.find<QAbstractButton>("configBtn");
    b.command = b.find<ConfigureCommand>("configureCommand");
    if (!comports || !b.configBtn || !b.command || comports->findText(port) < 0) {
        std::fprintf(stderr, "the window has no port list, CONFIGURE or the pseudo-terminal\n");
        return 1;
    }
    comports->setCurrentIndex(comports->findText(port));
    settle(200);
    std::fflush(stdout);

    b.measureConfigure("gap_stalled_configure_small", 30000, [&] { fillTheDevice(b.peer.slaveName()); });
    b.drainDevice();

    EthernetOutConfig large = example.ethernetOut;
    large.end_point = std::string(std::size_t{100} * 1024, 'e');
    saveEthernetOutConfig("settings.db", large);
    b.measureConfigure("gap_stalled_configure_large", 60000);
    b.drainDevice();
    saveEthernetOutConfig("settings.db", example.ethernetOut);

    measurePage("gap_locked_page_open", [&]() -> SettingsPage* {
        if (!lock.hold())
            return nullptr;
        return openEthernetIn(b);
    });
    settle(holdMs);
    measurePage("gap_locked_save", [&]() -> SettingsPage* {
        SettingsPage* page = b.find<SettingsPage>("ethernetSettingsPage");
        if (!page || !lock.hold())
            return nullptr;
        page->saveDataBtn_Click();
        return page;
    });
    settle(holdMs);
    b.find<QAbstractButton>("back")->click();
    b.peer.startReading();
    b.measureConfigure("gap_locked_configure", 30000, [&] {
        if (!lock.hold())
            std::fprintf(stderr, "the lock was not taken\n");
    });
    b.peer.stopReading();
    settle(holdMs);

    startSodium();
    installKeySource(std::make_unique<SlowKeychain>());
    measurePage("gap_slow_keychain_page_open", [&]() -> SettingsPage* {
        b.find<QAbstractButton>("wifiBtn")->click();
        return b.find<SettingsPage>("WiFisettingsPage");
    });
    b.find<QAbstractButton>("back")->click();
    b.peer.startReading();
    b.measureConfigure("gap_slow_keychain_configure", 30000);
    b.peer.stopReading();
    installKeySource(nullptr);
    return 0;
}
