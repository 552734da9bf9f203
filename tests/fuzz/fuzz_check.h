// SPDX-License-Identifier: MIT
// What every fuzz target shares: a check that stops the run with a message (the
// input is then saved by libFuzzer), and reference readings of UTF-8 written
// from the Unicode table of well-formed byte sequences, independent of the code
// under test.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#define FUZZ_CHECK(condition, message)                                                                                 \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "check failed: %s\n  %s\n", #condition, std::string(message).c_str());                \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (0)

namespace Kelvaron::Fuzz {

// The length of the well-formed UTF-8 sequence at the start of `bytes`
// (Unicode, Table 3-7), or 0 when it does not start with one. Non-ASCII only.
inline std::size_t wellFormedLength(std::string_view bytes)
{
    const auto at = [&](std::size_t i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0u; };
    const auto in = [](unsigned b, unsigned lo, unsigned hi) { return b >= lo && b <= hi; };
    const unsigned b0 = at(0), b1 = at(1), b2 = at(2), b3 = at(3);
    if (in(b0, 0xC2, 0xDF))
        return in(b1, 0x80, 0xBF) ? 2 : 0;
    if (b0 == 0xE0)
        return in(b1, 0xA0, 0xBF) && in(b2, 0x80, 0xBF) ? 3 : 0;
    if (in(b0, 0xE1, 0xEC) || in(b0, 0xEE, 0xEF))
        return in(b1, 0x80, 0xBF) && in(b2, 0x80, 0xBF) ? 3 : 0;
    if (b0 == 0xED)
        return in(b1, 0x80, 0x9F) && in(b2, 0x80, 0xBF) ? 3 : 0;
    if (b0 == 0xF0)
        return in(b1, 0x90, 0xBF) && in(b2, 0x80, 0xBF) && in(b3, 0x80, 0xBF) ? 4 : 0;
    if (in(b0, 0xF1, 0xF3))
        return in(b1, 0x80, 0xBF) && in(b2, 0x80, 0xBF) && in(b3, 0x80, 0xBF) ? 4 : 0;
    if (b0 == 0xF4)
        return in(b1, 0x80, 0x8F) && in(b2, 0x80, 0xBF) && in(b3, 0x80, 0xBF) ? 4 : 0;
    return 0;
}

// `text` with every byte that is not part of a well-formed sequence as '?'.
inline std::string wellFormedOrQuestionMarks(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            out += text[i++];
        } else if (const std::size_t n = wellFormedLength(text.substr(i))) {
            out += text.substr(i, n);
            i += n;
        } else {
            out += '?';
            ++i;
        }
    }
    return out;
}

inline bool isWellFormedUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80)
            ++i;
        else if (const std::size_t n = wellFormedLength(text.substr(i)))
            i += n;
        else
            return false;
    }
    return true;
}

}  // namespace Kelvaron::Fuzz
