// SPDX-License-Identifier: MIT
#include "link/wire_encoding.h"

#include <cstdint>
#include <optional>

namespace Kelvaron {

namespace {

// Rewrites a document as ASCII in one pass: toWireText copies ASCII bytes and hands the rest to
// decodeUtf8, which returns this pair. The code point goes to the escape writers, and the length
// tells the loop how many bytes to skip.
struct Decoded {
    char32_t codePoint;
    std::size_t length;
};

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Decodes the non-ASCII UTF-8 sequence at the start of bytes (RFC 3629).
std::optional<Decoded> decodeUtf8(std::string_view bytes)
{
    // Reads the first byte unchecked, so bytes must not be empty; toWireText calls only while i is
    // inside the document.
    const auto lead = static_cast<unsigned char>(bytes[0]);
    std::size_t length = 0;
    char32_t codePoint = 0;
    char32_t smallest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, codePoint = lead & 0x1F, smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, codePoint = lead & 0x0F, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, codePoint = lead & 0x07, smallest = 0x10000;
    } else {
        return std::nullopt;
    }
    if (bytes.size() < length)
        return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (!isContinuation(byte))
            return std::nullopt;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        codePoint = (codePoint << 6) | (byte & 0x3F);
    }
    // The lead byte alone cannot rule these out: E0 80 80 gives 0, ED A0 80 gives 0xD800, F4 90 80
    // 80 gives 0x110000.
    if (codePoint < smallest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return std::nullopt;
    return Decoded{codePoint, length};
}

void appendEscape(std::uint16_t unit, std::string& out)
{
    static constexpr char hex[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += hex[(unit >> shift) & 0xF];
}

void appendUtf16Escapes(char32_t codePoint, std::string& out)
{
    if (codePoint < 0x10000) {
        appendEscape(static_cast<std::uint16_t>(codePoint), out);
        return;
    }
    // U+1F600 leaves 0xF600: the upper ten bits, 0x3D, make D83D and the lower ten, 0x200, make
    // DE00.
    const char32_t offset = codePoint - 0x10000;
    appendEscape(static_cast<std::uint16_t>(0xD800 + (offset >> 10)), out);
    appendEscape(static_cast<std::uint16_t>(0xDC00 + (offset & 0x3FF)), out);
}

}  // namespace

std::string toWireText(std::string_view document)
{
    std::string wire;
    wire.reserve(document.size());
    std::size_t i = 0;
    while (i < document.size()) {
        if (static_cast<unsigned char>(document[i]) <= 0x7F) {
            wire += document[i++];
            continue;
        }
        if (const auto decoded = decodeUtf8(document.substr(i))) {
            appendUtf16Escapes(decoded->codePoint, wire);
            i += decoded->length;
        } else {
            wire += '?';
            ++i;
        }
    }
    return wire;
}

}  // namespace Kelvaron
