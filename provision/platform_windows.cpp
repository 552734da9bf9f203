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

QString resolvedPortName(const QString& port)
{
    QString name = port;
    if (name.startsWith(R"(\\.\)"))
        name.remove(0, 4);
    return name.toUpper();
}

// The registry's device properties are not read yet: the record says nothing
// of the device rather than something unsure.
DeviceFacts deviceFacts(const QString&) { return {}; }

}  // namespace Kelvaron::Provision
