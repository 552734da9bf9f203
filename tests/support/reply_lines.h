// SPDX-License-Identifier: MIT
// The device's reply lines and what each says of a configuration: one table
// for the verdict's own test and for both programs' (the window and
// kelvaron-provision), so the two can never judge a line differently.
#pragma once

#include "link/device_reply.h"

#include <array>

namespace Kelvaron::Test {

struct ReplyCase {
    const char* line;  // as the device sends it, without its line end
    ReplyVerdict verdict;
};

inline constexpr ReplyVerdict noVerdict = ReplyVerdict::None;
inline constexpr ReplyVerdict success = ReplyVerdict::Success;
inline constexpr ReplyVerdict refusal = ReplyVerdict::Refusal;

inline constexpr std::array replyCases = {
    // The success words, case-sensitive, anywhere in the line.
    ReplyCase{"SAVED", success},
    ReplyCase{"SETTINGS SAVED", success},
    ReplyCase{"SAVED\r", success},
    ReplyCase{"Configured", success},
    ReplyCase{"Device Configured OK", success},
    ReplyCase{"UNIT 7 SAVED", success},
    ReplyCase{"SAVED OK", success},
    ReplyCase{"SAVED: 1234 bytes", success},
    ReplyCase{"NOTED, SAVED", success},
    ReplyCase{"SAVED (known networks: 3)", success},
    // Lines without them say nothing.
    ReplyCase{"CONFIGURED", noVerdict},
    ReplyCase{"saved", noVerdict},
    ReplyCase{"Saved", noVerdict},
    ReplyCase{"configured", noVerdict},
    ReplyCase{"SAVE D", noVerdict},
    ReplyCase{"", noVerdict},
    ReplyCase{"READY", noVerdict},
    ReplyCase{"not ready", noVerdict},
    // A success word that also says no.
    ReplyCase{"NOT SAVED", refusal},
    ReplyCase{"NOT  SAVED", refusal},
    ReplyCase{"not SAVED", refusal},
    ReplyCase{"ERROR not SAVED: bad json", refusal},
    ReplyCase{"ERROR: Not Configured", refusal},
    ReplyCase{"ERROR UNSAVED", refusal},
    ReplyCase{"UNSAVED", refusal},
    ReplyCase{"NOTSAVED", refusal},
    ReplyCase{"NOT_SAVED", refusal},
    ReplyCase{"unConfigured", refusal},
    ReplyCase{"NotConfigured", refusal},
    ReplyCase{"NOT Configured", refusal},
    ReplyCase{"SAVED FAILED", refusal},
    ReplyCase{"Configured: failure", refusal},
    ReplyCase{"SAVED (fail)", refusal},
    ReplyCase{"SAVED, error 3", refusal},
    // Plain negatives beside a success word.
    ReplyCase{"NO CONFIG SAVED", refusal},
    ReplyCase{"NOTHING SAVED", refusal},
    ReplyCase{"NOTHING LOST, SAVED", refusal},
    ReplyCase{"SAVED WITH ERRORS", refusal},
    ReplyCase{"CANNOT BE SAVED", refusal},
    ReplyCase{"INVALID JSON, SAVED NOTHING", refusal},
    ReplyCase{"ERRORS: 3, SAVED", refusal},
    ReplyCase{"Configured: no", refusal},
    ReplyCase{"SAVED: false", refusal},
    ReplyCase{"SAVED: None", refusal},
    // The device's answer to a document it could not take.
    ReplyCase{"ERROR missing member wifi", refusal},
    ReplyCase{"error: bad json", refusal},
    ReplyCase{"  ERROR 12", refusal},
    ReplyCase{"ERROR wifi rejected", refusal},
};

}  // namespace Kelvaron::Test
