// Figure 4: the whole process, from exec to its exit at the first painted frame,
// against the minimal Qt Widgets window, alternating the two in the same run.
// Usage: bench_startup <platform label> <program> <minimal program> [rounds]
// The platform comes from the environment (QT_QPA_PLATFORM, DISPLAY).
#include "bench/bench_home.h"
#include "bench/side_by_side.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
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
    double seconds = 0;
    long peakKilobytes = 0;
};

void onAlarm(int) {}

Run runOnce(const std::string& program)
{
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        return {};
    if (pid == 0) {
        const int devNull = open("/dev/null", O_RDWR);
        dup2(devNull, STDIN_FILENO);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    alarm(30);  // a program that never paints must not hang the run
    int status = 0;
    rusage usage{};
    const pid_t waited = wait4(pid, &status, 0, &usage);
    const double seconds = secondsSince(start);
    alarm(0);
    if (waited != pid) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return {};
    }
    const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return {ok, seconds, usage.ru_maxrss};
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

    struct sigaction action{};
    action.sa_handler = onAlarm;  // no SA_RESTART: the alarm ends the wait
    sigaction(SIGALRM, &action, nullptr);

    BenchHome home(("startup-" + label).c_str());
    std::vector<double> wallRatios, programWall, minimalWall, programPeak, minimalPeak;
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
            printMissing("startup_wall_" + label, p.ok ? "the minimal window did not quit at its first paint"
                                                       : "the program did not quit at its first paint with status 0");
            printMissing("startup_memory_" + label, "see startup_wall_" + label);
            return 1;
        }
        if (round < 0)
            continue;  // warm-up: page cache, font cache
        wallRatios.push_back(p.seconds / m.seconds);
        programWall.push_back(p.seconds);
        minimalWall.push_back(m.seconds);
        programPeak.push_back(double(p.peakKilobytes));
        minimalPeak.push_back(double(m.peakKilobytes));
    }
    printInfo("startup_%s: program %.1f ms and %.0f KiB peak, minimal window %.1f ms and %.0f KiB peak "
              "(medians of %d alternating runs, exec to exit at the first paint)",
              label.c_str(), median(programWall) * 1e3, median(programPeak), median(minimalWall) * 1e3,
              median(minimalPeak), rounds);
    printFigure("startup_wall_" + label, median(wallRatios), "x", "<=", 1.5);
    printFigure("startup_memory_" + label, median(programPeak) / median(minimalPeak), "x", "<=", 1.25);
    return 0;
}
