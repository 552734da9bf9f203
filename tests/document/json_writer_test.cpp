// SPDX-License-Identifier: MIT
// The writer's exact text: string escaping, member order, numbers and separators.
#include "document/json_writer.h"

#include "document_test_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

namespace Kelvaron::Json {
namespace {

// Compares what dump() returns, character for character, with JSON text written out by hand.
// Escaping is driven by a table: each row goes through one parameterized test, which adds the
// enclosing quotes and, for rows marked as valid UTF-8, also has nlohmann::json read the text
// back. The remaining tests build a Value or an Object in place and compare the complete text,
// spaces included. They share no state, so they can run in any order.
struct EscapeCase {
    const char* name;
    std::string bytes;
    std::string written;  // without the enclosing quotes
    // False for ill-formed bytes, because nlohmann::json::parse throws on them; such rows still
    // have their exact text checked.
    bool validUtf8;       // a real parser reads it back to the same bytes

    // GoogleTest finds this by argument-dependent lookup and prints the row's name in failure
    // output instead of the struct's raw bytes.
    friend void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }
};

class EscapeTest : public ::testing::TestWithParam<EscapeCase> { };

TEST_P(EscapeTest, WritesExactTextAndParsesBack)
{
    const EscapeCase& c = GetParam();
    const std::string text = dump(Value(c.bytes));
    EXPECT_EQ(text, "\"" + c.written + "\"");
    if (c.validUtf8) {
        EXPECT_EQ(nlohmann::json::parse(text).get<std::string>(), c.bytes);
    }
}

using namespace std::string_literals;

// The s suffix on the NUL row keeps all three bytes; a plain literal would end at the NUL and test
// only "a". E2 80 A8 and E2 80 A9 are escaped while E2 80 A6 is copied, so the third byte decides,
// and a string ending after E2 or E2 80 must come out unchanged. In the last row E9 looks like the
// lead of a three-byte sequence, yet the quote and 0x01 after it must still be escaped. Row names
// become part of the test names, so keep them unique and to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Strings, EscapeTest,
    ::testing::Values(EscapeCase{"empty", "", "", true}, EscapeCase{"plain", "Workshop 2.4k", "Workshop 2.4k", true},
                      EscapeCase{"quote", "a\"b", "a\\\"b", true}, EscapeCase{"backslash", "a\\b", "a\\\\b", true},
                      EscapeCase{"apostrophe", "it's", "it's", true}, EscapeCase{"tab", "a\tb", "a\\tb", true},
                      EscapeCase{"backspace", "\b", "\\b", true}, EscapeCase{"form_feed", "\f", "\\f", true},
                      EscapeCase{"line_feed", "\n", "\\n", true}, EscapeCase{"carriage_return", "\r", "\\r", true},
                      EscapeCase{"nul", "a\0b"s, "a\\u0000b", true}, EscapeCase{"byte_01", "\x01", "\\u0001", true},
                      EscapeCase{"escape_1b_lowercase", "\x1b", "\\u001b", true},
                      EscapeCase{"byte_1f", "\x1f", "\\u001f", true}, EscapeCase{"space_not_escaped", " ", " ", true},
                      EscapeCase{"delete_7f_unchanged", "\x7f", "\x7f", true},
                      EscapeCase{"slash_unchanged", "/api/data", "/api/data", true},
                      EscapeCase{"line_separator", "a\xE2\x80\xA8z", "a\\u2028z", true},
                      EscapeCase{"paragraph_separator", "\xE2\x80\xA9", "\\u2029", true},
                      EscapeCase{"separators_back_to_back", "\xE2\x80\xA8\xE2\x80\xA9", "\\u2028\\u2029", true},
                      EscapeCase{"other_e2_80_unchanged", "\xE2\x80\xA6\xE2\x80\xAA", "\xE2\x80\xA6\xE2\x80\xAA", true},
                      EscapeCase{"two_byte_utf8", "caf\xC3\xA9", "caf\xC3\xA9", true},
                      EscapeCase{"four_byte_utf8", "\xF0\x9F\x93\xA1", "\xF0\x9F\x93\xA1", true},
                      EscapeCase{"lone_continuation", "\x80", "\x80", false},
                      EscapeCase{"bytes_fe_ff", "\xFE\xFF", "\xFE\xFF", false},
                      EscapeCase{"truncated_two_byte", "\xC3", "\xC3", false},
                      EscapeCase{"truncated_separator_at_end", "a\xE2\x80", "a\xE2\x80", false},
                      EscapeCase{"lone_e2_at_end", "\xE2", "\xE2", false},
                      EscapeCase{"latin1_with_quote", "\xE9\"\x01", "\xE9\\\"\\u0001", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonWriter, NumbersAsDecimalIntegers)
{
    // The minimum has no positive counterpart in int32, so a writer that negated first and then
    // printed digits would overflow on it.
    const struct {
        std::int32_t number;
        const char* written;
    } cases[] = {
        {0, "0"},
        {-5, "-5"},
        {1700, "1700"},
        {std::numeric_limits<std::int32_t>::max(), "2147483647"},
        {std::numeric_limits<std::int32_t>::min(), "-2147483648"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dump(Value(c.number)), c.written);
}

TEST(JsonWriter, BooleansAndSeparators)
{
    EXPECT_EQ(dump(Value(true)), "true");
    EXPECT_EQ(dump(Value(false)), "false");
    EXPECT_EQ(dump(Value(Value::Object{})), "{}");
    EXPECT_EQ(dump(Value::Object{{"a", Value::Object{}}, {"b", "x"}, {"c", false}}),
              "{\"a\": {}, \"b\": \"x\", \"c\": false}");
}

TEST(JsonWriter, TextIsNotTakenForAFlag)
{
    // A string literal must become a string, not the bool that a pointer converts to.
    EXPECT_TRUE(Value("RS232").isText());
    // A pointer to an empty literal is not null, so a conversion to bool would write true here
    // instead of two quotes.
    EXPECT_EQ(dump(Value("")), "\"\"");
}

TEST(JsonWriter, MembersInUnsignedByteOrderOfTheirKeys)
{
    // Inserted in no particular order; bytes from 0x80 up sort after ASCII.
    Value::Object members;
    // Compared as signed char, 0x80 would be -128 and sort ahead of "Z". The pair "ethernet" and
    // "ethernet_out" shows that a key comes before a longer one it begins.
    for (const char* key : {"\xFF", "ethernet_out", "z", "\xC3\xA9", "", "ethernet", "\x7F", "Z", "\x80"})
        members.emplace(key, 1);
    // Only the text is compared, since the lone 0x80 and 0xFF keys are not UTF-8 and a parser
    // would reject them.
    EXPECT_EQ(dump(members), "{\"\": 1, \"Z\": 1, \"ethernet\": 1, \"ethernet_out\": 1, \"z\": 1, "
                             "\"\x7F\": 1, \"\x80\": 1, \"\xC3\xA9\": 1, \"\xFF\": 1}");
}

TEST(JsonWriter, KeysAreEscapedLikeStrings)
{
    // The five key bytes become thirteen characters: a, then two each for the quote, backslash and
    // line feed, then six for 0x01.
    EXPECT_EQ(dump(Value::Object{{"a\"\\\n\x01", 0}}), "{\"a\\\"\\\\\\n\\u0001\": 0}");
}

}  // namespace
}  // namespace Kelvaron::Json
