// SPDX-License-Identifier: MIT
// Plays the gateway device for trying the tool without hardware: opens a
// pseudo-terminal (or, with --port, a real serial port), prints the path of
// the port the tool should open, reads lines, checks that each is the
// configuration document and answers "SAVED" or an "ERROR ..." line.
// Its pseudo-terminal is announced in the user's runtime directory, so the
// window lists it as "simulator-<pid>". Runs until interrupted (Ctrl-C,
// SIGTERM, SIGHUP) or until its standard input ends; the announcement goes
// with it.
#include "link/port_announcement_format.h"
#include "link/port_announcement_writer.h"
#include "link/unique_fd.h"
#include "tools/document_check.h"

#include <QByteArray>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <pty.h>
#include <string>
#include <string_view>
#include <sys/signalfd.h>
#include <termios.h>
#include <unistd.h>

namespace {

using Kelvaron::Simulator::checkConfigurationLine;

struct Options {
    bool crlf = false;      // end answers with "\r\n" instead of "\n"
    bool pieces = false;    // write answers one byte at a time, 30 ms apart
    bool silent = false;    // never answer
    bool notSaved = false;  // answer "NOT SAVED" to a good document
    std::string port;       // a real serial port to play the device on
};

constexpr const char* usage =
    "usage: kelvaron-device-simulator [--crlf] [--pieces] [--silent] [--not-saved] [--port DEVICE]\n"
    "       kelvaron-device-simulator --help | --version\n"
    "  prints the path of the port to open, then answers each line it reads:\n"
    "  SAVED for a good configuration document, ERROR <what is wrong> otherwise.\n"
    "  Its pseudo-terminal is listed in the tool's port list as simulator-<pid>\n"
    "  (announced in $XDG_RUNTIME_DIR/kelvaron/ports while it runs).\n"
    "  --crlf       end answers with CR LF\n"
    "  --pieces     send answers one byte at a time, 30 ms apart\n"
    "  --silent     read and check, never answer\n"
    "  --not-saved  answer NOT SAVED to a good document\n"
    "  --port DEV   play the device on a real serial port (115200 8N1) instead of\n"
    "               a pseudo-terminal, e.g. the far end of a null-modem cable\n"
    "  --help       print this help and exit\n"
    "  --version    print the version and exit\n";

constexpr const char* version = "kelvaron-device-simulator (Kelvaron Config) " KELVARON_VERSION "\n";

// What the command line asks for; the options are read in order, so an
// unknown one before --help is still an error.
enum class Request { Run, Help, Version, Wrong };

Request parseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--crlf")
            options.crlf = true;
        else if (arg == "--pieces")
            options.pieces = true;
        else if (arg == "--silent")
            options.silent = true;
        else if (arg == "--not-saved")
            options.notSaved = true;
        else if (arg == "--port" && i + 1 < argc)
            options.port = argv[++i];
        else if (arg == "--help")
            return Request::Help;
        else if (arg == "--version")
            return Request::Version;
        else
            return Request::Wrong;
    }
    return Request::Run;
}

// Help and version on standard output; 1 when they could not be written.
int print(const char* text)
{
    std::fputs(text, stdout);
    return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : 1;
}

bool makeRaw(int fd, bool setSpeed)
{
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0)
        return false;
    ::cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    if (setSpeed)
        ::cfsetspeed(&tio, B115200);
    return ::tcsetattr(fd, TCSANOW, &tio) == 0;
}

bool writeAll(int fd, const std::string& bytes, bool pieces)
{
    const std::size_t step = pieces ? 1 : bytes.size();
    for (std::size_t at = 0; at < bytes.size(); at += step) {
        if (pieces && at > 0)
            ::usleep(30 * 1000);
        std::size_t done = 0;
        const std::size_t count = std::min(step, bytes.size() - at);
        while (done < count) {
            const ssize_t n = ::write(fd, bytes.data() + at + done, count - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return false;
            done += static_cast<std::size_t>(n);
        }
    }
    return true;
}

void answer(int fd, std::string_view line, const Options& options)
{
    const auto result = checkConfigurationLine(line);
    std::string reply;
    if (result.good) {
        reply = options.notSaved ? "NOT SAVED" : "SAVED";
        std::fprintf(stderr, "simulator: good document (%s)\n", result.summary.toUtf8().constData());
        std::fprintf(stderr, "simulator: addresses (%s)\n", result.addresses.toUtf8().constData());
    } else {
        reply = "ERROR " + result.problem.toStdString();
        std::fprintf(stderr, "simulator: bad document: %s\n", result.problem.toUtf8().constData());
    }
    if (options.silent)
        return;
    reply += options.crlf ? "\r\n" : "\n";
    if (!writeAll(fd, reply, options.pieces))
        std::fprintf(stderr, "simulator: cannot answer: %s\n", std::strerror(errno));
}

// Ctrl-C, SIGTERM and SIGHUP arrive as readable data on a descriptor the
// loop polls, so the simulator leaves through its normal path and the
// announcement is removed.
class StopSignals {
public:
    StopSignals()
    {
        ::sigemptyset(&set_);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP})
            ::sigaddset(&set_, signal);
        ::sigprocmask(SIG_BLOCK, &set_, nullptr);
        fd_ = ::signalfd(-1, &set_, SFD_CLOEXEC);
    }
    ~StopSignals()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    int fd() const { return fd_; }

    // The signal that arrived.
    int take() const
    {
        signalfd_siginfo info{};
        return ::read(fd_, &info, sizeof info) == sizeof info ? static_cast<int>(info.ssi_signo) : SIGTERM;
    }

    // Dies of `signal` as if it had not been caught, so the caller sees why.
    [[noreturn]] void reraise(int signal) const
    {
        std::signal(signal, SIG_DFL);
        ::sigprocmask(SIG_UNBLOCK, &set_, nullptr);
        ::raise(signal);
        std::_Exit(128 + signal);
    }

private:
    sigset_t set_{};
    int fd_ = -1;
};

struct Outcome {
    int status = 0;
    int signal = 0;  // the stop signal that ended the run, or 0
};

Outcome run(const Options& options, const StopSignals& stop)
{
    // The far end is kept open by us too, so that the tool closing and
    // reopening the port does not hang up the pseudo-terminal.
    int deviceFd = -1;
    int farFd = -1;
    std::string path = options.port;
    if (path.empty()) {
        char name[256] = {};
        if (::openpty(&deviceFd, &farFd, name, nullptr, nullptr) != 0) {
            std::perror("simulator: openpty");
            return {1};
        }
        path = name;
        if (!makeRaw(farFd, false)) {
            std::perror("simulator: raw mode");
            return {1};
        }
    } else {
        deviceFd = ::open(path.c_str(), O_RDWR | O_NOCTTY);
        if (deviceFd < 0 || !makeRaw(deviceFd, true)) {
            std::fprintf(stderr, "simulator: cannot open %s: %s\n", path.c_str(), std::strerror(errno));
            return {1};
        }
    }
    const Kelvaron::UniqueFd device(deviceFd);
    const Kelvaron::UniqueFd far(farFd);

    // A real port is in the system's list already; only the pseudo-terminal
    // needs announcing.
    std::optional<Kelvaron::PortAnnouncement::Announcement> announcement;
    if (options.port.empty()) {
        if (const auto runtimeDir = Kelvaron::PortAnnouncement::runtimeDirectory()) {
            announcement.emplace(*runtimeDir, path);
            if (announcement->path().empty())
                std::fprintf(stderr, "simulator: not listed in the tool's port list: %s\n",
                             announcement->error().c_str());
            else
                std::fprintf(stderr, "simulator: listed in the tool's port list as %s\n",
                             Kelvaron::PortAnnouncement::announcementName(::getpid()).c_str());
        } else {
            std::fprintf(stderr,
                         "simulator: not listed in the tool's port list: no runtime directory "
                         "(neither XDG_RUNTIME_DIR nor /run/user/%u)\n",
                         static_cast<unsigned>(::getuid()));
        }
    }

    // Announced first: once the path is printed the window lists the port.
    std::printf("%s\n", path.c_str());
    std::fflush(stdout);

    std::string pending;
    pollfd fds[3] = {{device.get(), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}, {stop.fd(), POLLIN, 0}};
    for (;;) {
        if (::poll(fds, 3, -1) < 0) {
            if (errno == EINTR)
                continue;
            std::perror("simulator: poll");
            return {1};
        }
        if (fds[2].revents != 0)
            return {0, stop.take()};
        if (fds[1].revents != 0) {
            char discard[256];
            if (::read(STDIN_FILENO, discard, sizeof discard) <= 0)
                return {0};
        }
        if (fds[0].revents == 0)
            continue;
        char buffer[4096];
        const ssize_t n = ::read(device.get(), buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0) {
            std::fprintf(stderr, "simulator: port closed\n");
            return {0};
        }
        pending.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            answer(device.get(), std::string_view(pending).substr(0, end), options);
            pending.erase(0, end + 1);
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    switch (parseOptions(argc, argv, options)) {
    case Request::Help:
        return print(usage);
    case Request::Version:
        return print(version);
    case Request::Wrong:
        std::fputs(usage, stderr);
        return 2;
    case Request::Run:
        break;
    }
    const StopSignals stop;
    const Outcome outcome = run(options, stop);
    if (outcome.signal != 0)
        stop.reraise(outcome.signal);
    return outcome.status;
}
