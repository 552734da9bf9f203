// SPDX-License-Identifier: MIT
// Splitting the device's byte stream into reply lines, without a port.
#include "link/line_splitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Kelvaron::LineSplitter;

namespace {

// One case: the chunks go through a single splitter, so what one feed leaves unfinished carries
// into the next.
struct SplitCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::vector<std::string> chunks;  // fed one after the other
    std::vector<std::string> lines;   // every line handed out, in order
    // What is left without a line end after the last chunk.
    std::string pending;
};

class LineSplitterCases : public testing::TestWithParam<SplitCase> { };

TEST_P(LineSplitterCases, HandsOutEveryCompleteLineInOrder)
{
    const SplitCase& c = GetParam();
    LineSplitter splitter;
    std::vector<std::string> lines;
    for (const std::string& chunk : c.chunks) {
        auto more = splitter.feed(chunk);
        lines.insert(lines.end(), more.begin(), more.end());
    }
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(splitter.pending(), c.pending);
}

// In CrLfSplitBetweenFeeds the first feed already ends "A" at the carriage return, so the line
// feed opening the second feed belongs to that end and makes no line; "B" ends at the next
// carriage return, and the last pair ends an empty line. ControlBytesShownVisibly gives its
// length, 15, because the text holds a zero byte that would otherwise cut it short.
INSTANTIATE_TEST_SUITE_P(
    Replies, LineSplitterCases,
    testing::Values(SplitCase{"OneLine", {"SAVED\n"}, {"SAVED"}, ""},
                    SplitCase{"TwoLinesInOneBurst", {"A\nB\n"}, {"A", "B"}, ""},
                    SplitCase{"PartialLineWaits", {"SAV"}, {}, "SAV"},
                    SplitCase{"LineInPieces", {"SA", "VE", "D\nNE"}, {"SAVED"}, "NE"},
                    SplitCase{"CrLfEndsOneLine", {"SAVED\r\n"}, {"SAVED"}, ""},
                    SplitCase{"CarriageReturnAloneEndsALine", {"SAVED\rOK\r"}, {"SAVED", "OK"}, ""},
                    SplitCase{"CrLfSplitBetweenFeeds", {"A\r", "\nB\r\r\n"}, {"A", "B", ""}, ""},
                    SplitCase{"LineFeedCarriageReturnIsTwoEnds", {"A\n\rB\n"}, {"A", "", "B"}, ""},
                    SplitCase{"EmptyLines", {"\n\n"}, {"", ""}, ""},
                    SplitCase{"HighBytesReadAsQuestionMarks", {"caf\xC3\xA9\n\x80"}, {"caf??"}, "?"},
                    SplitCase{"ControlBytesShownVisibly",
                              {std::string("SA\0VED\tx\x1B[2J\x7F\x01\n", 15)},
                              {"SA\\0VED\\tx\\x1B[2J\\x7F\\x01"},
                              ""},
                    SplitCase{"Nothing", {""}, {}, ""}),
    [](const testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

// The bound is inclusive: a line that fills it stays pending until its line end comes, and that
// end adds no empty line.
TEST(LineSplitterBound, LineOfExactlyTheBoundIsOneLine)
{
    LineSplitter splitter;
    const std::string longest(LineSplitter::maxLineBytes, 'x');
    EXPECT_TRUE(splitter.feed(longest).empty());
    const auto lines = splitter.feed("\n");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], longest);
    EXPECT_EQ(splitter.pending(), "");
}

TEST(LineSplitterBound, PendingBytesPastTheBoundAreHandedOutAsTheyStand)
{
    LineSplitter splitter;
    const std::string longest(LineSplitter::maxLineBytes, 'x');
    // Two bytes too many: the full line is handed out without any line end, and "yz" begins the
    // next one.
    const auto lines = splitter.feed(longest + "yz");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], longest);
    EXPECT_EQ(splitter.pending(), "yz");
    EXPECT_EQ(splitter.feed("\n"), std::vector<std::string>{"yz"});
}

TEST(LineSplitterBound, AnEscapeThatNoLongerFitsStartsTheNextLine)
{
    LineSplitter splitter;
    // Leaves room for one byte, but a zero byte is shown as two characters. The bound counts bytes
    // as shown, and an escape is never split here, so the line goes out one byte short.
    const std::string almost(LineSplitter::maxLineBytes - 1, 'x');
    const auto lines = splitter.feed(almost + std::string(1, '\0'));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], almost);
    EXPECT_EQ(splitter.pending(), "\\0");
}

TEST(LineSplitterBound, ClearDropsThePendingLine)
{
    LineSplitter splitter;
    // The carriage return already ends "half", so what clear() must forget here is that a line
    // feed may still follow. Without it, the "\n" of the next feed would be taken as the rest of
    // that end and only "B" would come out.
    splitter.feed("half\r");
    splitter.clear();
    EXPECT_EQ(splitter.feed("\nB\n"), (std::vector<std::string>{"", "B"}));
}

}  // namespace
