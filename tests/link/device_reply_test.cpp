// SPDX-License-Identifier: MIT
// The success test and the debug page's text for reply lines.
#include "link/device_reply.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Kelvaron::debugTextOf;
using Kelvaron::isSuccessReply;

namespace {

struct ReplyCase {
    const char* line;
    bool success;
};

class SuccessReply : public testing::TestWithParam<ReplyCase> { };

TEST_P(SuccessReply, IsTheCaseSensitiveSubstringTestButNotARefusal)
{
    EXPECT_EQ(isSuccessReply(GetParam().line), GetParam().success) << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(Lines, SuccessReply,
                         testing::Values(ReplyCase{"SAVED", true}, ReplyCase{"NOT SAVED", false},
                                         ReplyCase{"SETTINGS SAVED", true}, ReplyCase{"SAVED\r", true},
                                         ReplyCase{"Configured", true}, ReplyCase{"Device Configured OK", true},
                                         ReplyCase{"CONFIGURED", false}, ReplyCase{"saved", false},
                                         ReplyCase{"Saved", false}, ReplyCase{"configured", false},
                                         ReplyCase{"SAVE D", false}, ReplyCase{"", false}));

TEST(DebugText, EachLineOnItsOwnLine)
{
    EXPECT_EQ(debugTextOf({"A", "B"}), "A\nB\n");
    EXPECT_EQ(debugTextOf({"SAVED", "Configured"}), "SAVED\nConfigured\n");
}

TEST(DebugText, TrailingCarriageReturnsMakeNoBlankLine)
{
    EXPECT_EQ(debugTextOf({"SAVED\r", "OK\r\r"}), "SAVED\nOK\n");
    EXPECT_EQ(debugTextOf({"A\rB"}), "A\rB\n");
}

TEST(DebugText, LongLineShownAsRows)
{
    const std::size_t row = Kelvaron::maxShownRowBytes;
    const std::string longLine = std::string(row, 'a') + std::string(row, 'b') + "cd";
    EXPECT_EQ(debugTextOf({longLine + "\r", "e"}), std::string(row, 'a') + "\n" + std::string(row, 'b') + "\ncd\ne\n");
    EXPECT_EQ(debugTextOf({std::string(row, 'x')}), std::string(row, 'x') + "\n");
}

TEST(DebugText, EmptyLineStaysALine)
{
    EXPECT_EQ(debugTextOf({""}), "\n");
    EXPECT_EQ(debugTextOf({}), "");
}

}  // namespace
