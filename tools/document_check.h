// SPDX-License-Identifier: MIT
// The device simulator's check of one received line: is it the configuration
// document the gateway expects?
#pragma once

#include <QString>

#include <string_view>

namespace Kelvaron::Simulator {

struct CheckResult {
    bool good = false;
    QString problem;    // what is wrong, when not good
    QString summary;    // route and Wi-Fi name (decoded), when good
    QString addresses;  // each interface's IP address, when good: a device of its own may say which it got
};

// The line (without its line feed) must be 7-bit ASCII, hold no carriage
// return and be exactly one JSON object with the seven members of the
// configuration document, each interface object with its members and value
// types (strings, 32-bit integers, booleans), nothing missing and nothing more.
CheckResult checkConfigurationLine(std::string_view line);

}  // namespace Kelvaron::Simulator
