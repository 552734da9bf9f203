// SPDX-License-Identifier: MIT
// A program of the tests, started with core dumps allowed (no size limit) in
// a directory of the test's, then made to crash: whether the system wrote a
// core dump of it, which would hold the seal key and the passphrase.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <csignal>
#include <filesystem>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Kelvaron::Test {

class CrashingProgram {
public:
    CrashingProgram(const char* program, const QStringList& arguments, const std::filesystem::path& directory)
    {
        std::vector<QByteArray> texts{program};
        for (const QString& argument : arguments)
            texts.push_back(argument.toLocal8Bit());
        std::vector<char*> argv;
        for (QByteArray& text : texts)
            argv.push_back(text.data());
        argv.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
            ::setrlimit(RLIMIT_CORE, &unlimited);
            for (int fd = 3; fd < 1024; ++fd)
                ::close(fd);
            if (::chdir(directory.c_str()) == 0)
                ::execv(program, argv.data());
            ::_exit(127);
        }
        if (pid_ < 0)
            qFatal("fork failed");
    }
    ~CrashingProgram()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    CrashingProgram(const CrashingProgram&) = delete;
    CrashingProgram& operator=(const CrashingProgram&) = delete;

    // Ends it by SIGQUIT, whose default is a core dump, and waits: true when the system says it dumped core.
    bool crashDumpsCore()
    {
        ::kill(pid_, SIGQUIT);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFSIGNALED(status) && WCOREDUMP(status);
    }

private:
    pid_t pid_ = -1;
};

}  // namespace Kelvaron::Test
