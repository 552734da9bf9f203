// SPDX-License-Identifier: MIT
// What the link makes of the device's reply lines. Pure: no port, no window.
#pragma once

#include "link/passphrase_mask.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Kelvaron {

// What a reply line says of a configuration sent to the device.
enum class ReplyVerdict {
    None,     // says nothing of it
    Success,  // the device saved it
    Refusal,  // the device says no
};

// The device confirms a configuration with a line containing "SAVED" or
// "Configured" (case-sensitive, anywhere in the line). Such a line that also
// says no is a refusal: a whole word of NOT, NO, NOTHING, NONE, CANNOT,
// INVALID, ERROR, ERRORS, FAIL, FAILED, FAILURE or FALSE in any letter case
// ("NO CONFIG SAVED", "SAVED: false"), or the success word with UN or NOT
// just before it ("UNSAVED", "NotConfigured"). "UNIT 7 SAVED" and "SAVED OK"
// are still successes. A line that begins with the word ERROR is a refusal
// too: the device's answer to a document it could not take ("ERROR missing
// member wifi").
ReplyVerdict replyVerdict(std::string_view line);

// A device's line as it is shown and judged.
struct ReplyLine {
    std::string shown;  // the passphrase masked
    bool echo = false;  // the device repeating the line sent: shown, never judged
    ReplyVerdict verdict = ReplyVerdict::None;
};

// The device's lines to one port, read in order. Many serial consoles echo
// what they read, whole or in pieces ended by line ends: each line that is the
// next piece of the configuration line just sent is its echo, which holds the
// stored values (an SSID "Office-Configured") and is no answer. The first line
// that is not is the device's own, and so is every later one.
class ReplyReading {
public:
    // A configuration line is going out (`wireLine` without its line end):
    // its echo may follow; `mask` hides its passphrase in every line from now on.
    void sending(std::string_view wireLine, PassphraseMask mask);

    ReplyLine read(std::string_view line);

private:
    bool continuesEcho(std::string_view line);

    std::string sent_;                          // the line whose echo may still come
    std::size_t echoed_ = 0;                    // how much of it has come back
    std::vector<MaskedRange> sentPassphrases_;  // in sent_, so that a piece of one is masked too
    PassphraseMask mask_;
};

inline bool isSuccessReply(std::string_view line) { return replyVerdict(line) == ReplyVerdict::Success; }

// The text the debug page appends for lines read in one pass: each line
// followed by a line break, without its trailing carriage returns (a device
// ending its lines with "\r\n" would otherwise show a blank line after each).
//
// A line longer than maxShownRowBytes is shown as rows of that many bytes:
// the text view lays out one paragraph in time that grows with the square of
// its length (a 1 MiB line of garbage from a device at the wrong speed froze
// the window for over a minute; rows of 4 KiB take milliseconds). The view
// wraps long lines anyway, so the rows look the same.
inline constexpr std::size_t maxShownRowBytes = 4096;
std::string debugTextOf(const std::vector<std::string>& lines);

}  // namespace Kelvaron
