// SPDX-License-Identifier: MIT
#include "document/json_writer.h"

#include <cstdio>
#include <string_view>

namespace Kelvaron::Json {

namespace {

// The line and paragraph separators (U+2028, U+2029) end a line in JavaScript,
// so they are escaped although JSON allows them raw.
bool startsWithSeparator(std::string_view rest, char last)
{
    // The size is tested first, so a sequence cut short at the end of the text is not read past.
    // U+2028 is the bytes E2 80 A8, and U+2029 differs only in the last.
    return rest.size() >= 3 && rest[0] == '\xE2' && rest[1] == '\x80' && rest[2] == last;
}

// Declared ahead because objects and values call each other, once per level of nesting.
void dumpValue(const Value& value, std::string& out);

void dumpObject(const Value::Object& members, std::string& out)
{
    // Two members a=1 and b=true give {"a": 1, "b": true}; an empty object gives {}.
    out += '{';
    bool first = true;
    for (const auto& [key, member] : members) {
        if (!first)
            out += ", ";
        first = false;
        dumpString(key, out);
        out += ": ";
        dumpValue(member, out);
    }
    out += '}';
}

void dumpValue(const Value& value, std::string& out)
{
    if (value.isText())
        dumpString(value.text(), out);
    else if (value.isNumber())
        out += std::to_string(value.number());  // the same digits as "%d"
    else if (value.isBool())
        out += value.flag() ? "true" : "false";
    else
        dumpObject(value.members(), out);
}

}  // namespace

void dumpString(const std::string& text, std::string& out)
{
    out += '"';
    const std::string_view bytes(text);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char ch = bytes[i];
        // Where char is signed, 0xE2 would compare as negative and be taken for a control
        // character below.
        const auto byte = static_cast<unsigned char>(ch);
        // Each `continue` moves on to the next byte of the text; with a `break` the byte would be
        // appended again by the code after the switch.
        switch (ch) {
        case '\\':
            out += "\\\\";
            continue;
        case '"':
            out += "\\\"";
            continue;
        case '\b':
            out += "\\b";
            continue;
        case '\f':
            out += "\\f";
            continue;
        case '\n':
            out += "\\n";
            continue;
        case '\r':
            out += "\\r";
            continue;
        case '\t':
            out += "\\t";
            continue;
        default:
            break;
        }
        if (byte <= 0x1F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else if (startsWithSeparator(bytes.substr(i), '\xA8')) {
            out += "\\u2028";
            // With the loop's own step this passes all three bytes of the separator; otherwise its
            // last two would be copied after the escape.
            i += 2;
        } else if (startsWithSeparator(bytes.substr(i), '\xA9')) {
            out += "\\u2029";
            i += 2;
        } else {
            out += ch;
        }
    }
    out += '"';
}

std::string dump(const Value& value)
{
    std::string out;
    dumpValue(value, out);
    return out;
}

}  // namespace Kelvaron::Json
