// SPDX-License-Identifier: MIT
// Start-up: the whole process from exec to the first painted frame of its window,
// against the minimal Qt Widgets window, alternating the two in the same run.
// Usage: bench_startup <platform label> <program> <minimal program> [rounds]
// The platform comes from the environment (QT_QPA_PLATFORM, DISPLAY).
//
// Both programs are benchmark builds with the first-paint hook
// (ui/app/first_paint_quit.cpp): once the first frame is painted and flushed it
// writes its CLOCK_MONOTONIC time to the descriptor named by
// KELVARON_FIRST_PAINT_FD and quits. The time to the first frame is that stamp
// minus the clock read just before fork; peak memory (wait4) and the time to the
// exit cover the whole process, what comes after the frame included.
#include "bench/bench_home.h"
#include "bench/side_by_side.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace Kelvaron::Bench;

namespace {

struct Run {
    bool ok = false;
    double firstFrameSeconds = 0;
    double exitSeconds = 0;
    long peakKilobytes = 0;
};

long long monotonicNanos()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// The stamp the hook wrote, or -1 when it wrote none.
long long readStamp(int fd)
{
    char text[64] = {};
    std::size_t used = 0;
    ssize_t got;
    while (used < sizeof text - 1 && (got = read(fd, text + used, sizeof text - 1 - used)) > 0)
        used += static_cast<std::size_t>(got);
    char* end = nullptr;
    const long long stamp = std::strtoll(text, &end, 10);
    return end != text && *end == '\n' ? stamp : -1;
}

void onAlarm(int) { }

Run runOnce(const std::string& program)
{
    int stampPipe[2];
    if (pipe2(stampPipe, O_CLOEXEC) != 0)
        return {};
    const long long start = monotonicNanos();
    const pid_t pid = fork();
    if (pid < 0) {
        close(stampPipe[0]);
        close(stampPipe[1]);
        return {};
    }
    if (pid == 0) {
        const int devNull = open("/dev/null", O_RDWR);
        dup2(devNull, STDIN_FILENO);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        fcntl(stampPipe[1], F_SETFD, 0);  // the write end outlives exec, the read end does not
        setenv("KELVARON_FIRST_PAINT_FD", std::to_string(stampPipe[1]).c_str(), 1);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(stampPipe[1]);
    alarm(30);  // a program that never paints must not hang the run
    int status = 0;
    rusage usage{};
    const pid_t waited = wait4(pid, &status, 0, &usage);
    const long long exited = monotonicNanos();
    alarm(0);
    if (waited != pid) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        close(stampPipe[0]);
        return {};
    }
    const long long stamp = readStamp(stampPipe[0]);  // the writer is gone: no wait
    close(stampPipe[0]);
    const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && stamp > start;
    return {ok, (stamp - start) * 1e-9, (exited - start) * 1e-9, usage.ru_maxrss};
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <label> <program> <minimal program> [rounds]\n", argv[0]);
        return 2;
    }
    const std::string label = argv[1];
    const std::string program = std::filesystem::absolute(argv[2]);
    const std::string minimal = std::filesystem::absolute(argv[3]);
    const int rounds = argc > 4 ? std::atoi(argv[4]) : 21;

    struct sigaction action { };
    action.sa_handler = onAlarm;  // no SA_RESTART: the alarm ends the wait
    sigaction(SIGALRM, &action, nullptr);

    BenchHome home(("startup-" + label).c_str());
    std::vector<double> frameRatios, programFrame, minimalFrame;
    std::vector<double> exitRatios, programExit, minimalExit;
    std::vector<double> programPeak, minimalPeak;
    for (int round = -1; round < rounds; ++round) {
        Run p, m;
        if (round % 2 == 0) {
            m = runOnce(minimal);
            p = runOnce(program);
        } else {
            p = runOnce(program);
            m = runOnce(minimal);
        }
        if (!p.ok || !m.ok) {
            printMissing("startup_wall_" + label,
                         p.ok ? "the minimal window did not stamp its first paint and exit with status 0"
                              : "the program did not stamp its first paint and exit with status 0");
            printMissing("startup_memory_" + label, "see startup_wall_" + label);
            return 1;
        }
        if (round < 0)
            continue;  // warm-up: page cache, font cache
        frameRatios.push_back(p.firstFrameSeconds / m.firstFrameSeconds);
        programFrame.push_back(p.firstFrameSeconds);
        minimalFrame.push_back(m.firstFrameSeconds);
        exitRatios.push_back(p.exitSeconds / m.exitSeconds);
        programExit.push_back(p.exitSeconds);
        minimalExit.push_back(m.exitSeconds);
        programPeak.push_back(double(p.peakKilobytes));
        minimalPeak.push_back(double(m.peakKilobytes));
    }
    printInfo("startup_%s: exec to first painted frame: program %.1f ms, minimal window %.1f ms; "
              "peak RSS of the whole process: program %.0f KiB, minimal window %.0f KiB "
              "(medians of %d alternating runs)",
              label.c_str(), median(programFrame) * 1e3, median(minimalFrame) * 1e3, median(programPeak),
              median(minimalPeak), rounds);
    printInfo("startup_%s: exec to exit (the queued quit after the first frame, the port listing "
              "and the release of the window included): program %.1f ms, minimal window %.1f ms, "
              "ratio %.2f x",
              label.c_str(), median(programExit) * 1e3, median(minimalExit) * 1e3, median(exitRatios));
    printFigure("startup_wall_" + label, median(frameRatios), "x", "<=", 1.5);
    printFigure("startup_memory_" + label, median(programPeak) / median(minimalPeak), "x", "<=", 1.25);
    return 0;
}
