// SPDX-License-Identifier: MIT
// The document as it goes on the wire: pure 7-bit ASCII, the device reading
// the exact text.
#include "link/wire_encoding.h"

#include <gtest/gtest.h>

#include <string>

using Kelvaron::toWireText;

namespace {

// One conversion: document holds the raw bytes handed to toWireText and wire the exact bytes
// expected back. The name becomes the last part of the test's name, so it has to be unique and
// made of letters, digits or underscores.
struct WireCase {
    const char* name;
    std::string document;
    std::string wire;
};

// Holds no state of its own; it only ties the WireCase values to the test body below.
class WireEncoding : public testing::TestWithParam<WireCase> { };

TEST_P(WireEncoding, SendsAsciiAndEscapesTheRest)
{
    const WireCase& c = GetParam();
    const std::string wire = toWireText(c.document);
    EXPECT_EQ(wire, c.wire);
    // The comparison above cannot notice an expected text that itself holds a byte above 0x7F;
    // this check can. The cast matters because a signed char of 0x80 or more is negative and would
    // pass.
    for (const char ch : wire)
        EXPECT_LE(static_cast<unsigned char>(ch), 0x7F);
}

// Literals are split after some hex escapes because an escape swallows every hex digit that
// follows: "\x7Fb" would be one escape. Surrogate example: U+1F600 less 0x10000 is 0xF600, whose
// upper ten bits 0x3D give d83d and lower ten bits 0x200 give de00. Bytes that form no valid
// sequence become one question mark each, so a cut-off three-byte tail gives three.
INSTANTIATE_TEST_SUITE_P(
    Documents, WireEncoding,
    testing::Values(
        WireCase{"AsciiUnchanged", R"({"ssid": "Workshop\t\"x\"\u0001/"})", R"({"ssid": "Workshop\t\"x\"\u0001/"})"},
        WireCase{"DeleteByteIsAscii",
                 "a\x7F"
                 "b",
                 "a\x7F"
                 "b"},
        WireCase{"TwoByteLetter", "Caf\xC3\xA9", "Caf\\u00e9"},
        WireCase{"ThreeByteChar",
                 "\xE2\x82\xAC"
                 "5",
                 "\\u20ac5"},
        WireCase{"UpperHexDigitsAreLowercase", "\xEF\xBF\xBD", "\\ufffd"},
        WireCase{"AboveBmpAsSurrogatePair", "\xF0\x9F\x98\x80", "\\ud83d\\ude00"},
        WireCase{"HighestCodePoint", "\xF4\x8F\xBF\xBF", "\\udbff\\udfff"},
        WireCase{"StrayContinuationByte",
                 "a\x80"
                 "b",
                 "a?b"},
        WireCase{"Latin1Byte", "Caf\xE9!", "Caf?!"},
        WireCase{"TruncatedSequenceOnePerByte",
                 "\xE2\x82"
                 "A",
                 "??A"},
        WireCase{"TruncatedAtEnd", "x\xF0\x9F\x98", "x???"}, WireCase{"OverlongSlash", "\xC0\xAF", "??"},
        WireCase{"OverlongThreeByte", "\xE0\x80\xAF", "???"}, WireCase{"EncodedSurrogate", "\xED\xA0\x80", "???"},
        WireCase{"BeyondUnicode", "\xF4\x90\x80\x80", "????"}, WireCase{"InvalidLeadBytes", "\xF5\xFF\xFE", "???"},
        WireCase{"ValidAfterInvalid", "\xFF\xC3\xA9", "?\\u00e9"}, WireCase{"Empty", "", ""}),
    [](const testing::TestParamInfo<WireCase>& info) { return std::string(info.param.name); });

}  // namespace
