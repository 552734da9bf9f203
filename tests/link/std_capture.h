// Captures what the program writes to its standard output or error stream
// (the diagnostics and the SENT log) while the object lives.
#pragma once

#include <QByteArray>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

namespace Kelvaron::LinkTest {

class StdCapture {
public:
    explicit StdCapture(FILE* stream) : stream_(stream), fd_(::fileno(stream))
    {
        if (!file_.open())
            qFatal("no temporary file for the capture");
        std::fflush(stream_);
        saved_ = ::dup(fd_);
        ::dup2(file_.handle(), fd_);
    }
    ~StdCapture()
    {
        std::fflush(stream_);
        ::dup2(saved_, fd_);
        ::close(saved_);
    }
    StdCapture(const StdCapture&) = delete;
    StdCapture& operator=(const StdCapture&) = delete;

    // Everything written since the capture began.
    QByteArray text()
    {
        std::fflush(stream_);
        file_.seek(0);
        return file_.readAll();
    }

private:
    FILE* stream_;
    int fd_;
    int saved_ = -1;
    QTemporaryFile file_;
};

// What `action` wrote to the standard streams. The capture ends before the
// caller compares, so a failing comparison still reaches the test log.
struct Output {
    QByteArray out;
    QByteArray err;
};

template <typename Action>
Output outputOf(Action&& action)
{
    StdCapture out(stdout);
    StdCapture err(stderr);
    action();
    return {out.text(), err.text()};
}

}  // namespace Kelvaron::LinkTest
