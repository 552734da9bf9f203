// SPDX-License-Identifier: MIT
// Serialises a JSON value as one line: ", " between members, ": " after keys,
// numbers as "%d", strings escaped byte by byte (bytes from 0x7F up copied as they are).
#pragma once

#include "document/json_value.h"

#include <string>

namespace Kelvaron::Json {

std::string dump(const Value& value);

// Appends `text` as a quoted JSON string.
void dumpString(const std::string& text, std::string& out);

}  // namespace Kelvaron::Json
