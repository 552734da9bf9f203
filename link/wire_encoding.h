// SPDX-License-Identifier: MIT
// The configuration document as it goes on the wire. Pure std, no Qt.
#pragma once

#include <string>
#include <string_view>

namespace Kelvaron {

// Turns the document's bytes into 7-bit ASCII text for the device. ASCII
// bytes pass unchanged. Every other character can only stand inside a JSON
// string of the document, so each valid UTF-8 sequence is sent as JSON \u
// escapes of its UTF-16 code units (lowercase hex, a surrogate pair above
// U+FFFF): the device reads the exact text. Bytes that are not valid UTF-8
// (stray continuation bytes, truncated, overlong or surrogate sequences,
// values above U+10FFFF) are sent as one '?' each.
std::string toWireText(std::string_view document);

}  // namespace Kelvaron
