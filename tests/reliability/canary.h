// SPDX-License-Identifier: MIT
// The passphrase the secrets tests save and configure with, distinctive enough
// that finding its bytes anywhere means it leaked.
#pragma once

#include <string>

namespace Kelvaron::Test {

inline const std::string kCanaryPassphrase = "Canary-Passphrase-7f3a9";

}  // namespace Kelvaron::Test
