// SPDX-License-Identifier: MIT
// What a reply line says, and the debug page's text for reply lines.
#include "link/device_reply.h"
#include "support/reply_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Kelvaron::debugTextOf;
using Kelvaron::ReplyVerdict;
using Kelvaron::replyVerdict;

namespace {

using Kelvaron::Test::ReplyCase;

// Runs once per entry of replyCases. The instances are told apart by index alone, so the check
// prints the line itself to show which case failed.
class Verdict : public testing::TestWithParam<ReplyCase> { };

TEST_P(Verdict, OfOneReplyLine) { EXPECT_EQ(replyVerdict(GetParam().line), GetParam().verdict) << GetParam().line; }

INSTANTIATE_TEST_SUITE_P(Lines, Verdict, testing::ValuesIn(Kelvaron::Test::replyCases));

// The line sent holds a success word among its values, and the passphrase.
const std::string sentLine =
    R"({"from": "RS232", "wifi": {"password": "PassPhraseSecret42", "ssid": "Office-Configured"}})";
const std::string shownEcho = R"({"from": "RS232", "wifi": {"password": "********", "ssid": "Office-Configured"}})";

// The line is registered with its line feed, while the tests read it back without one, as reply
// lines arrive. Each test gets a fresh reading whose echo has not begun.
Kelvaron::ReplyReading afterSending()
{
    Kelvaron::ReplyReading replies;
    replies.sending(sentLine + "\n", Kelvaron::PassphraseMask({"PassPhraseSecret42"}));
    return replies;
}

TEST(Echo, IsShownMaskedAndNeverJudged)
{
    Kelvaron::ReplyReading replies = afterSending();
    const Kelvaron::ReplyLine echo = replies.read(sentLine);
    EXPECT_TRUE(echo.echo);
    EXPECT_EQ(echo.verdict, ReplyVerdict::None);
    EXPECT_EQ(echo.shown, shownEcho);
    // The echo was complete, so this line is judged as the device's own answer.
    const Kelvaron::ReplyLine answer = replies.read("ERROR wifi rejected");
    EXPECT_FALSE(answer.echo);
    EXPECT_EQ(answer.verdict, ReplyVerdict::Refusal);
}

TEST(Echo, InPiecesEachPieceIsEcho)
{
    Kelvaron::ReplyReading replies = afterSending();
    // Cuts inside the success word, after "Con", so the pieces end in "Office-Con" and begin with
    // "figured".
    const std::size_t cut = sentLine.find("Configured") + 3;
    EXPECT_TRUE(replies.read(sentLine.substr(0, 20)).echo);
    // An empty line between two pieces gets no verdict and does not end the echo: the piece after
    // it still counts.
    EXPECT_TRUE(replies.read("").verdict == ReplyVerdict::None);
    EXPECT_TRUE(replies.read(sentLine.substr(20, cut - 20)).echo);
    EXPECT_TRUE(replies.read(sentLine.substr(cut)).echo);
    EXPECT_EQ(replies.read("SAVED").verdict, ReplyVerdict::Success);
}

TEST(Echo, PiecesOfThePassphraseAreMaskedToo)
{
    Kelvaron::ReplyReading replies = afterSending();
    // The cut splits the passphrase into "PassPhrase" and "Secret42". Neither half equals the
    // whole passphrase, yet each must come out as a full mask.
    const std::size_t cut = sentLine.find("Secret42");
    const std::string first = replies.read(sentLine.substr(0, cut)).shown;
    const std::string second = replies.read(sentLine.substr(cut)).shown;
    EXPECT_EQ(first, sentLine.substr(0, sentLine.find("PassPhrase")) + "********");
    // The 8 skips "Secret42" in the line sent; it is not the length of the mask.
    EXPECT_EQ(second, "********" + sentLine.substr(cut + 8));
    EXPECT_EQ((first + second).find("Pass"), std::string::npos);
}

TEST(Echo, EndsWithTheDevicesOwnFirstLine)
{
    Kelvaron::ReplyReading replies = afterSending();
    EXPECT_EQ(replies.read("Configured").verdict, ReplyVerdict::Success);
    // The same text again is the device's, not an echo come late.
    const Kelvaron::ReplyLine late = replies.read(sentLine);
    EXPECT_FALSE(late.echo);
    // Success comes from the "Configured" inside the ssid, now that the line is judged. The mask
    // still applies after the echo has ended.
    EXPECT_EQ(late.verdict, ReplyVerdict::Success);
    EXPECT_EQ(late.shown, shownEcho);
}

TEST(Echo, OnlyOfTheLineSent)
{
    Kelvaron::ReplyReading replies = afterSending();
    EXPECT_TRUE(replies.read(sentLine).echo);
    EXPECT_FALSE(replies.read(sentLine).echo);  // the echo is over
    Kelvaron::ReplyReading nothingSent;
    EXPECT_FALSE(nothingSent.read(sentLine).echo);
    EXPECT_EQ(nothingSent.read("SAVED").verdict, ReplyVerdict::Success);
}

TEST(PassphraseMask, EveryFormInAnyLine)
{
    // The first form is the JSON escape, a backslash and five characters; the second has one
    // question mark for each UTF-8 byte of the accented letter. Writing ?\? keeps the compiler
    // from reading a trigraph. The empty form must match nowhere, or "SAVED" below would change.
    const Kelvaron::PassphraseMask mask({"caf\\u00e9-key", "caf?\?-key", ""});
    EXPECT_EQ(mask.applied("ERROR passphrase caf?\?-key too short"), "ERROR passphrase ******** too short");
    EXPECT_EQ(mask.applied(R"("password": "caf\u00e9-key", "x": "caf\u00e9-key")"),
              R"("password": "********", "x": "********")");
    EXPECT_EQ(mask.applied("SAVED"), "SAVED");
    EXPECT_EQ(Kelvaron::PassphraseMask().applied("SAVED"), "SAVED");
}

TEST(PassphraseMask, LongerFormFirst)
{
    // The shorter form is listed first on purpose: replacing "ab" first would turn "xababx" into
    // two masks in a row instead of one.
    const Kelvaron::PassphraseMask mask({"ab", "abab"});
    EXPECT_EQ(mask.applied("xababx"), "x********x");
}

TEST(DebugText, EachLineOnItsOwnLine)
{
    EXPECT_EQ(debugTextOf({"A", "B"}), "A\nB\n");
    EXPECT_EQ(debugTextOf({"SAVED", "Configured"}), "SAVED\nConfigured\n");
}

TEST(DebugText, TrailingCarriageReturnsMakeNoBlankLine)
{
    // All carriage returns at the end of a line go, however many; one inside a line stays.
    EXPECT_EQ(debugTextOf({"SAVED\r", "OK\r\r"}), "SAVED\nOK\n");
    EXPECT_EQ(debugTextOf({"A\rB"}), "A\rB\n");
}

TEST(DebugText, LongLineShownAsRows)
{
    // Two full rows and two bytes over give three rows, and the carriage return adds none. A line
    // of exactly one row gets no empty row after it.
    const std::size_t row = Kelvaron::maxShownRowBytes;
    const std::string longLine = std::string(row, 'a') + std::string(row, 'b') + "cd";
    EXPECT_EQ(debugTextOf({longLine + "\r", "e"}), std::string(row, 'a') + "\n" + std::string(row, 'b') + "\ncd\ne\n");
    EXPECT_EQ(debugTextOf({std::string(row, 'x')}), std::string(row, 'x') + "\n");
}

TEST(DebugText, EmptyLineStaysALine)
{
    // One empty line still gives a line break, while no lines at all give no text.
    EXPECT_EQ(debugTextOf({""}), "\n");
    EXPECT_EQ(debugTextOf({}), "");
}

}  // namespace
