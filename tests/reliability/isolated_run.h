// SPDX-License-Identifier: MIT
// Runs one operation in a child process with its standard output and error
// captured, so a crash, an abort or a leak in it is reported as a result instead
// of ending the test, and so permission cases can run without root's override.
#pragma once

#include <functional>
#include <string>

namespace Kelvaron::Test {

enum class Permissions {
    AsIs,
    // File permissions apply even when the tests run as root: the child drops the
    // capabilities that let root read and write past the mode bits.
    Enforced,
};

struct IsolatedRun {
    bool completed = false;  // the child ran the operation to its end and exited 0
    std::string how;         // how it ended otherwise: a signal, an exception, a leak
    std::string out;         // its standard output
    std::string err;         // its standard error
    std::string payload;     // what the operation returned
};

IsolatedRun runIsolated(const std::function<std::string()>& operation, Permissions permissions = Permissions::AsIs);

}  // namespace Kelvaron::Test
