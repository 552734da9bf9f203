// SPDX-License-Identifier: MIT
// What a reply line says, and the debug page's text for reply lines.
#include "link/device_reply.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Kelvaron::debugTextOf;
using Kelvaron::ReplyVerdict;
using Kelvaron::replyVerdict;

namespace {

// Checks replyVerdict against a table of literal reply lines, and debugTextOf against short lists
// of lines. Each ReplyCase pairs one line with the verdict expected of it, and the parameterized
// test runs once per entry, so a new case needs only a new entry in the table. The DebugText tests
// use no fixture and compare the whole returned string, line feeds included.
struct ReplyCase {
    const char* line;
    ReplyVerdict verdict;
};

class Verdict : public testing::TestWithParam<ReplyCase> { };

// The line is streamed into the failure message because the generated test names end in only the
// case's index.
TEST_P(Verdict, OfOneReplyLine) { EXPECT_EQ(replyVerdict(GetParam().line), GetParam().verdict) << GetParam().line; }

constexpr ReplyVerdict none = ReplyVerdict::None;
constexpr ReplyVerdict success = ReplyVerdict::Success;
constexpr ReplyVerdict refusal = ReplyVerdict::Refusal;

// A refusal outranks a success word: "SAVED, error 3" holds SAVED and still expects Refusal.
// NOTHING begins with NOT but does not turn "NOTHING LOST, SAVED" into a refusal, while the joined
// "NOTSAVED" is one.
INSTANTIATE_TEST_SUITE_P(Lines, Verdict,
                         testing::Values(
                             // The success words, case-sensitive, anywhere in the line.
                             ReplyCase{"SAVED", success}, ReplyCase{"SETTINGS SAVED", success},
                             ReplyCase{"SAVED\r", success}, ReplyCase{"Configured", success},
                             ReplyCase{"Device Configured OK", success}, ReplyCase{"UNIT 7 SAVED", success},
                             ReplyCase{"SAVED: 1234 bytes", success}, ReplyCase{"NOTHING LOST, SAVED", success},
                             // Lines without them say nothing.
                             ReplyCase{"CONFIGURED", none}, ReplyCase{"saved", none}, ReplyCase{"Saved", none},
                             ReplyCase{"configured", none}, ReplyCase{"SAVE D", none}, ReplyCase{"", none},
                             ReplyCase{"READY", none}, ReplyCase{"not ready", none},
                             // A success word that also says no.
                             ReplyCase{"NOT SAVED", refusal}, ReplyCase{"NOT  SAVED", refusal},
                             ReplyCase{"not SAVED", refusal}, ReplyCase{"ERROR not SAVED: bad json", refusal},
                             ReplyCase{"ERROR: Not Configured", refusal}, ReplyCase{"ERROR UNSAVED", refusal},
                             ReplyCase{"UNSAVED", refusal}, ReplyCase{"NOTSAVED", refusal},
                             ReplyCase{"unConfigured", refusal}, ReplyCase{"NotConfigured", refusal},
                             ReplyCase{"SAVED FAILED", refusal}, ReplyCase{"Configured: failure", refusal},
                             ReplyCase{"SAVED (fail)", refusal}, ReplyCase{"SAVED, error 3", refusal},
                             // The device's answer to a document it could not take.
                             ReplyCase{"ERROR missing member wifi", refusal}, ReplyCase{"error: bad json", refusal},
                             ReplyCase{"  ERROR 12", refusal}));

TEST(DebugText, EachLineOnItsOwnLine)
{
    EXPECT_EQ(debugTextOf({"A", "B"}), "A\nB\n");
    EXPECT_EQ(debugTextOf({"SAVED", "Configured"}), "SAVED\nConfigured\n");
}

TEST(DebugText, TrailingCarriageReturnsMakeNoBlankLine)
{
    // Carriage returns are dropped only at the end of a line, however many there are; the next
    // check keeps the one inside "A\rB".
    EXPECT_EQ(debugTextOf({"SAVED\r", "OK\r\r"}), "SAVED\nOK\n");
    EXPECT_EQ(debugTextOf({"A\rB"}), "A\rB\n");
}

TEST(DebugText, LongLineShownAsRows)
{
    // The size comes from the constant, so the test follows a change of it. The long line has 2 *
    // row + 2 bytes before its carriage return and must give two full rows and "cd".
    const std::size_t row = Kelvaron::maxShownRowBytes;
    const std::string longLine = std::string(row, 'a') + std::string(row, 'b') + "cd";
    EXPECT_EQ(debugTextOf({longLine + "\r", "e"}), std::string(row, 'a') + "\n" + std::string(row, 'b') + "\ncd\ne\n");
    // A line of exactly one row must not leave an empty row behind it.
    EXPECT_EQ(debugTextOf({std::string(row, 'x')}), std::string(row, 'x') + "\n");
}

TEST(DebugText, EmptyLineStaysALine)
{
    // One empty line gives one line feed, whereas an empty list gives no text.
    EXPECT_EQ(debugTextOf({""}), "\n");
    EXPECT_EQ(debugTextOf({}), "");
}

}  // namespace
