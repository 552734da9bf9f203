// SPDX-License-Identifier: MIT
#include "link/device_reply.h"

#include <algorithm>
#include <array>
#include <utility>

namespace Kelvaron {

namespace {

// Judges device lines as success, refusal or neither, and lays out lines for the debug page. The
// word rules are stateless functions; ReplyReading adds the memory of the line last sent and its
// mask. Call sending() before reading the answers to that line: read() first tries each line as
// the next piece of the echo, and masks and judges it only if it is none.
constexpr std::array<std::string_view, 2> successWords = {"SAVED", "Configured"};
constexpr std::array<std::string_view, 12> refusalWords = {"NOT",   "NO",     "NOTHING", "NONE",   "CANNOT",  "INVALID",
                                                           "ERROR", "ERRORS", "FAIL",    "FAILED", "FAILURE", "FALSE"};

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    // The sizes must match first, as std::equal would otherwise read past the end of a shorter b.
    return a.size() == b.size()
           && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upper(x) == upper(y); });
}

// The words of the line: its runs of ASCII letters.
std::vector<std::string_view> wordsOf(std::string_view line)
{
    // The views point into the caller's line, which must outlive them.
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && !isLetter(line[at]))
            ++at;
        const std::size_t start = at;
        while (at < line.size() && isLetter(line[at]))
            ++at;
        if (at > start)
            words.push_back(line.substr(start, at - start));
    }
    return words;
}

bool isRefusalWord(std::string_view word)
{
    return std::any_of(refusalWords.begin(), refusalWords.end(),
                       [word](std::string_view refusal) { return equalIgnoringCase(word, refusal); });
}

// "UNSAVED", "NOTSAVED", "unConfigured": the success word negated in one word.
bool negatedInOneWord(std::string_view line, std::size_t at)
{
    // Looks only at the characters touching the success word; "NOT SAVED" with a space is left to
    // the whole-word check.
    const auto endsWith = [&](std::string_view prefix) {
        return at >= prefix.size() && equalIgnoringCase(line.substr(at - prefix.size(), prefix.size()), prefix);
    };
    return endsWith("UN") || endsWith("NOT");
}

}  // namespace

ReplyVerdict replyVerdict(std::string_view line)
{
    const std::vector<std::string_view> words = wordsOf(line);
    // Needs no success word, and skips leading non-letters: "[3] error" is a refusal.
    if (!words.empty() && equalIgnoringCase(words.front(), "ERROR"))
        return ReplyVerdict::Refusal;
    bool confirms = false;
    for (std::string_view success : successWords) {
        // Goes through every occurrence, so "SAVED, UNSAVED" is a refusal although its first match
        // confirms.
        for (auto at = line.find(success); at != std::string_view::npos; at = line.find(success, at + 1)) {
            if (negatedInOneWord(line, at))
                return ReplyVerdict::Refusal;
            confirms = true;
        }
    }
    if (!confirms)
        return ReplyVerdict::None;
    // Whole words are compared, so "NOTE 3 SAVED" stays a success.
    return std::any_of(words.begin(), words.end(), isRefusalWord) ? ReplyVerdict::Refusal : ReplyVerdict::Success;
}

void ReplyReading::sending(std::string_view wireLine, PassphraseMask mask)
{
    while (!wireLine.empty() && wireLine.back() == '\n')
        wireLine.remove_suffix(1);
    sent_ = wireLine;
    echoed_ = 0;
    mask_ = std::move(mask);
    // Found after the line feeds are stripped, so the ranges count from the same start as echoed_.
    sentPassphrases_ = mask_.rangesIn(sent_);
}

// An empty line says nothing: it neither continues the echo nor ends it.
bool ReplyReading::continuesEcho(std::string_view line)
{
    if (line.empty() || sent_.empty())
        return false;
    // For "abcdef" sent, "abc" and then "def" move echoed_ from 0 to 3 to 6. It never passes the
    // size of sent_, so substr cannot throw.
    if (std::string_view(sent_).substr(echoed_).starts_with(line)) {
        echoed_ += line.size();
        return true;
    }
    // Ends the echo until the next sending(); a later line that happens to match is judged.
    sent_.clear();
    return false;
}

ReplyLine ReplyReading::read(std::string_view line)
{
    // Taken before continuesEcho() advances echoed_, as masking needs where this piece starts.
    const std::size_t offset = echoed_;
    if (continuesEcho(line))
        return {maskedPiece(line, offset, sentPassphrases_), true, ReplyVerdict::None};
    ReplyLine reply{mask_.applied(line)};
    reply.verdict = replyVerdict(reply.shown);
    return reply;
}

std::string debugTextOf(const std::vector<std::string>& lines)
{
    std::string text;
    for (std::string_view line : lines) {
        while (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Runs at least once, so an empty line still gives a row; 5000 bytes give rows of 4096 and
        // 904.
        do {
            text += line.substr(0, maxShownRowBytes);
            text += '\n';
            line.remove_prefix(std::min(line.size(), maxShownRowBytes));
        } while (!line.empty());
    }
    return text;
}

}  // namespace Kelvaron
