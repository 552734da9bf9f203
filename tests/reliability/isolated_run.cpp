// SPDX-License-Identifier: MIT
#include "isolated_run.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <string>

// Present only in sanitizer builds; lets the child check for leaks before _exit.
extern "C" int __lsan_do_recoverable_leak_check() __attribute__((weak));

namespace Kelvaron::Test {
namespace {

// Exit statuses by which the child tells runIsolated() what went wrong. They must differ from each
// other and from 0, and an operation that exits with one of them itself is reported under that
// meaning.
constexpr int kException = 3;
constexpr int kLeak = 4;
constexpr int kNoDrop = 5;

struct FileClose {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileClose>;

std::string readAll(std::FILE* file)
{
    std::string text;
    // The child wrote through the same open file, so the shared position stands at the end of its
    // output.
    std::rewind(file);
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, n);
    return text;
}

bool dropFileOverride()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    // These are capabilities 1, 2 and 3, so the mask is binary 1110. Clearing them from the
    // permitted set too keeps the operation from raising them again.
    const unsigned mask = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);
    for (auto& set : data) {
        set.effective &= ~mask;
        set.permitted &= ~mask;
    }
    return syscall(SYS_capset, &header, data) == 0;
}

void writeAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            return;
        done += static_cast<std::size_t>(n);
    }
}

[[noreturn]] void runChild(const std::function<std::string()>& operation, Permissions permissions, int outFd, int errFd,
                           int payloadFd)
{
    ::dup2(outFd, STDOUT_FILENO);
    ::dup2(errFd, STDERR_FILENO);
    if (permissions == Permissions::Enforced && !dropFileOverride())
        ::_exit(kNoDrop);
    int code = 0;
    try {
        // The operation finishes before the first byte is written, so after an exception the
        // payload holds only the exception's text.
        writeAll(payloadFd, operation());
    } catch (const std::exception& e) {
        writeAll(payloadFd, e.what());
        code = kException;
    }
    // _exit() flushes nothing, so buffered output would be lost without these calls. It is used
    // because exit() would run the parent's exit handlers in the child.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    // The weak symbol is null without a sanitizer. An exception keeps its own code, as leaks are
    // checked only after success.
    if (code == 0 && __lsan_do_recoverable_leak_check && __lsan_do_recoverable_leak_check() != 0)
        code = kLeak;
    ::_exit(code);
}

}  // namespace

IsolatedRun runIsolated(const std::function<std::string()>& operation, Permissions permissions)
{
    // Files, unlike pipes, need no reader while the child runs, so large output cannot block it.
    File out(std::tmpfile()), err(std::tmpfile()), payload(std::tmpfile());
    IsolatedRun run;
    if (!out || !err || !payload) {
        run.how = "no temporary file";
        return run;
    }
    // Text still buffered at the fork would be copied into the child and turn up in its captured
    // output.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        run.how = std::string("fork: ") + std::strerror(errno);
        return run;
    }
    if (child == 0)
        runChild(operation, permissions, fileno(out.get()), fileno(err.get()), fileno(payload.get()));

    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    run.out = readAll(out.get());
    run.err = readAll(err.get());
    run.payload = readAll(payload.get());
    // Checked first, because an exit status has meaning only when the child was not killed.
    if (WIFSIGNALED(status)) {
        run.how = std::string("killed by signal ") + strsignal(WTERMSIG(status));
    } else if (WEXITSTATUS(status) == kException) {
        run.how = "exception: " + run.payload;
    } else if (WEXITSTATUS(status) == kLeak) {
        run.how = "leak reported";
    } else if (WEXITSTATUS(status) == kNoDrop) {
        run.how = "could not drop the file permission override";
    } else if (WEXITSTATUS(status) != 0) {
        run.how = "exit status " + std::to_string(WEXITSTATUS(status));
    } else {
        run.completed = true;
    }
    return run;
}

}  // namespace Kelvaron::Test
