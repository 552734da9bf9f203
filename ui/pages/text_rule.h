// SPDX-License-Identifier: MIT
// Text between a control and a record field. Records hold the bytes of the
// platform's narrow encoding, which is UTF-8 in every locale this tool runs
// under, so nothing typed is lost on the way to the store and back.
#pragma once

#include <QString>

#include <string>

namespace Kelvaron {

// The control's text as stored, exactly as typed (spaces included). A character
// that cannot travel as a C string byte sequence (an unpaired surrogate, or
// U+0000, which the store would cut the text at) becomes U+FFFD.
std::string textToRecord(const QString& text);

// Stored bytes back to the control's text; invalid UTF-8 shows as U+FFFD.
QString textFromRecord(const std::string& bytes);

}  // namespace Kelvaron
