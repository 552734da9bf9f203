// SPDX-License-Identifier: MIT
// Start-up: the whole process from exec to the first painted frame of its window,
// against the fair floor (bench/fair_floor_window.cpp: the home window's texts,
// icons and a QPlainTextEdit, the program's libraries) and, for information, the
// minimal Qt Widgets window, the three taking turns in the same run.
// Usage: bench_startup <platform label> <program> <fair floor> <minimal program> [rounds]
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

// The runs of one program over the rounds.
struct Runs {
    std::string path;
    std::vector<double> frame, exit, peak;
    void add(const Run& run)
    {
        frame.push_back(run.firstFrameSeconds);
        exit.push_back(run.exitSeconds);
        peak.push_back(double(run.peakKilobytes));
    }
};

// Median over the rounds of the ratio of a's figure to b's in the same round.
double medianRatio(const std::vector<double>& a, const std::vector<double>& b)
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        ratios.push_back(a[i] / b[i]);
    return median(ratios);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s <label> <program> <fair floor> <minimal program> [rounds]\n", argv[0]);
        return 2;
    }
    const std::string label = argv[1];
    Runs program{std::filesystem::absolute(argv[2])}, fair{std::filesystem::absolute(argv[3])},
        minimal{std::filesystem::absolute(argv[4])};
    const int rounds = argc > 5 ? std::atoi(argv[5]) : 21;

    struct sigaction action { };
    action.sa_handler = onAlarm;  // no SA_RESTART: the alarm ends the wait
    sigaction(SIGALRM, &action, nullptr);

    BenchHome home(("startup-" + label).c_str());
    Runs* order[] = {&program, &fair, &minimal};
    for (int round = -1; round < rounds; ++round) {
        Run runs[3];
        // Each of the three goes first, second and third in turn.
        for (int turn = 0; turn < 3; ++turn) {
            const int which = (turn + round + 3) % 3;
            runs[which] = runOnce(order[which]->path);
        }
        for (int which = 0; which < 3; ++which) {
            if (!runs[which].ok) {
                const std::string why = order[which]->path + " did not stamp its first paint and exit with status 0";
                printMissing("startup_wall_" + label, why);
                printMissing("startup_memory_" + label, why);
                return 1;
            }
        }
        if (round < 0)
            continue;  // warm-up: page cache, font cache
        for (int which = 0; which < 3; ++which)
            order[which]->add(runs[which]);
    }
    printInfo("startup_%s: exec to first painted frame: program %.1f ms, fair floor %.1f ms, minimal window "
              "%.1f ms; peak RSS of the whole process: program %.0f KiB, fair floor %.0f KiB, minimal window "
              "%.0f KiB (medians of %d rotating runs)",
              label.c_str(), median(program.frame) * 1e3, median(fair.frame) * 1e3, median(minimal.frame) * 1e3,
              median(program.peak), median(fair.peak), median(minimal.peak), rounds);
    printInfo("startup_%s: exec to exit (the queued quit after the first frame, the debug page, the port "
              "listing and the release of the window included): program %.1f ms, fair floor %.1f ms, minimal "
              "window %.1f ms; program over fair floor %.2f x",
              label.c_str(), median(program.exit) * 1e3, median(fair.exit) * 1e3, median(minimal.exit) * 1e3,
              medianRatio(program.exit, fair.exit));
    printInfo("startup_%s: against the minimal window: wall %.2f x, memory %.2f x (no target)", label.c_str(),
              medianRatio(program.frame, minimal.frame), median(program.peak) / median(minimal.peak));
    printFigure("startup_wall_" + label, medianRatio(program.frame, fair.frame), "x fair floor", "<=", 1.05);
    printFigure("startup_memory_" + label, median(program.peak) / median(fair.peak), "x fair floor", "<=", 1.03);
    return 0;
}
