// SPDX-License-Identifier: MIT
// Captures what the program writes to its standard output or error (the
// diagnostics, the page's lines, the SENT log) at the file descriptor, so
// writes from C, C++ and Qt alike are caught.
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <unistd.h>

#include <cstdio>

namespace Kelvaron::Test {

// Redirects one standard stream (stdout or stderr) into a temporary file until
// take() or the end of the object. QtTest writes its own report to stdout, so
// comparisons belong after the capture has ended.
class StreamCapture {
public:
    explicit StreamCapture(std::FILE* stream) : stream_(stream), fd_(::fileno(stream)), file_(std::tmpfile())
    {
        if (!file_)
            qFatal("no temporary file for the capture");
        std::fflush(stream_);
        saved_ = ::dup(fd_);
        ::dup2(::fileno(file_), fd_);
    }
    ~StreamCapture() { take(); }
    StreamCapture(const StreamCapture&) = delete;
    StreamCapture& operator=(const StreamCapture&) = delete;

    // Everything written since the capture began; the capture goes on.
    QByteArray text()
    {
        if (saved_ < 0)
            return text_;
        std::fflush(stream_);
        QByteArray text;
        char buffer[4096];
        ssize_t n;
        while ((n = ::pread(::fileno(file_), buffer, sizeof buffer, text.size())) > 0)
            text.append(buffer, n);
        return text;
    }

    // Ends the capture (once) and returns everything written meanwhile.
    QByteArray take()
    {
        if (saved_ >= 0) {
            text_ = text();
            ::dup2(saved_, fd_);
            ::close(saved_);
            saved_ = -1;
            std::fclose(file_);
        }
        return text_;
    }

private:
    std::FILE* stream_;
    int fd_;
    std::FILE* file_;
    int saved_ = -1;
    QByteArray text_;
};

// Both streams at once.
struct Output {
    QByteArray out;
    QByteArray err;
};

class OutputCapture {
public:
    Output take() { return {out_.take(), err_.take()}; }

private:
    StreamCapture out_{stdout};
    StreamCapture err_{stderr};
};

// What `action` wrote to the standard streams. The capture ends before the
// caller compares, so a failing comparison still reaches the test log.
template <typename Action>
Output outputOf(Action&& action)
{
    OutputCapture capture;
    action();
    return capture.take();
}

}  // namespace Kelvaron::Test
