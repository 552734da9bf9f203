// SPDX-License-Identifier: MIT
#include "provision/platform.h"

#include "store/dpapi_key_source.h"
#include "store/key_source.h"

#include <windows.h>

namespace Kelvaron::Provision {

void installPassphraseKey() { installKeySource(makeDpapiKeySource()); }

// A console answers GetConsoleMode; a file or a pipe does not.
bool standardOutputIsTerminal()
{
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

}  // namespace Kelvaron::Provision
