// SPDX-License-Identifier: MIT
// What the link makes of the device's reply lines. Pure: no port, no window.
#pragma once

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
// says no is a refusal: the word NOT, ERROR or FAIL (FAILED, FAILURE) in any
// letter case, or the success word with UN or NOT just before it ("UNSAVED",
// "NotConfigured"). "UNIT 7 SAVED" is still a success. A line that begins with
// the word ERROR is a refusal too: the device's answer to a document it could
// not take ("ERROR missing member wifi").
ReplyVerdict replyVerdict(std::string_view line);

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
