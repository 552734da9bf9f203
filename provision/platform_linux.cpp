// SPDX-License-Identifier: MIT
#include "provision/platform.h"

#include <unistd.h>

namespace Kelvaron::Provision {

// The store falls back to the key file by itself.
void installPassphraseKey() { }

void prepareTerminal() { }

bool standardOutputIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

}  // namespace Kelvaron::Provision
