// SPDX-License-Identifier: MIT
// The pages' use of the seal key: a save that seals the Wi-Fi passphrase, or a
// load that opens it, runs with a key that is there at once. A source that
// never waits (the key file, DPAPI) is not waited for at all; a keychain is
// waited for through whenSealKeyReady, without blocking the window.
#pragma once

#include "store/key_source.h"

#include <QObject>

#include <functional>

namespace Kelvaron {

// Runs `then` on the window's thread with the passphrase key for `use` at
// hand: at once, inside this call, when the installed source never waits;
// otherwise later, queued, and never after `context` is gone.
void runWithSealKey(KeyUse use, QObject* context, std::function<void()> then);

}  // namespace Kelvaron
