// SPDX-License-Identifier: MIT
// One line handed to a real pseudo-terminal under one deadline, with a far
// end that reads, stops reading, trickles or hangs up.
#include "link/line_writer.h"

#include "support/pseudo_terminal.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

using namespace std::chrono_literals;
using Kelvaron::discardQueuedOutput;
using Kelvaron::LineWrite;
using Kelvaron::writeLine;
using Kelvaron::Test::PseudoTerminal;

namespace {

// The program's end of the terminal, opened as QSerialPort opens it.
class ProgramEnd {
public:
    explicit ProgramEnd(const PseudoTerminal& terminal)
        : fd_(::open(terminal.path().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK))
    {
        if (fd_ < 0)
            ADD_FAILURE() << "cannot open " << terminal.path().toStdString();
    }
    ~ProgramEnd() { ::close(fd_); }
    ProgramEnd(const ProgramEnd&) = delete;
    ProgramEnd& operator=(const ProgramEnd&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// Everything waiting at the device's end.
std::string drain(const PseudoTerminal& terminal)
{
    std::string bytes;
    char chunk[4096];
    ssize_t n;
    while ((n = ::read(terminal.master(), chunk, sizeof chunk)) > 0)
        bytes.append(chunk, static_cast<std::size_t>(n));
    return bytes;
}

// Far larger than a pseudo-terminal holds (about 20 KB), so a far end that
// does not read stops it part-way.
const std::string longLine = std::string(std::size_t{256} * 1024, 'x') + "\n";

auto soon(std::chrono::milliseconds within) { return std::chrono::steady_clock::now() + within; }

}  // namespace

TEST(LineWriter, WholeLineReachesTheFarEnd)
{
    PseudoTerminal terminal;
    ProgramEnd program(terminal);
    const LineWrite written = writeLine(program.fd(), "{\"route\": 1}\n", soon(1s));
    EXPECT_TRUE(written.whole);
    EXPECT_EQ(written.handed, 13u);
    EXPECT_EQ(written.error, 0);
    EXPECT_EQ(drain(terminal), "{\"route\": 1}\n");
}

// The far end stops reading: the line stops part-way at the deadline, and
// what the terminal took stays readable at the far end (nothing of it is
// discarded, no byte is written after the deadline).
TEST(LineWriter, FarEndStopsReading)
{
    PseudoTerminal terminal;
    ProgramEnd program(terminal);
    const LineWrite written = writeLine(program.fd(), longLine, soon(100ms));
    EXPECT_FALSE(written.whole);
    EXPECT_EQ(written.error, 0);
    EXPECT_GT(written.handed, 0u);
    EXPECT_LT(written.handed, longLine.size());
    EXPECT_EQ(discardQueuedOutput(program.fd()), 0u);
    EXPECT_EQ(drain(terminal), longLine.substr(0, written.handed));
}

// A far end that keeps taking a little at a time would keep a deadline per
// write alive for ever; the one deadline for the whole line ends it.
TEST(LineWriter, OneDeadlineForTheWholeLine)
{
    PseudoTerminal terminal;
    ProgramEnd program(terminal);
    std::atomic<bool> reading = true;
    std::size_t read = 0;
    std::thread trickle([&] {
        char chunk[64];
        while (reading) {
            const ssize_t n = ::read(terminal.master(), chunk, sizeof chunk);
            read += n > 0 ? static_cast<std::size_t>(n) : 0;
            std::this_thread::sleep_for(5ms);
        }
    });
    const LineWrite written = writeLine(program.fd(), longLine, soon(300ms));
    reading = false;
    trickle.join();
    EXPECT_FALSE(written.whole);
    EXPECT_LT(written.handed, longLine.size());
    EXPECT_EQ(read + drain(terminal).size(), written.handed);
}

TEST(LineWriter, FarEndHungUp)
{
    PseudoTerminal terminal;
    ProgramEnd program(terminal);
    terminal.hangUp();
    const LineWrite written = writeLine(program.fd(), "{}\n", soon(1s));
    EXPECT_FALSE(written.whole);
    EXPECT_EQ(written.handed, 0u);
    EXPECT_EQ(written.error, EIO);
}
