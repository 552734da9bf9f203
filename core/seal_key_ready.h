// SPDX-License-Identifier: MIT
// The one way to wait for the key that seals the Wi-Fi passphrase without
// stopping the window: the installed key source (installSealKeySource) is
// asked ahead, and the caller goes on once key() answers at once.
#pragma once

#include "store/key_source.h"

#include <QObject>

#include <functional>

namespace Kelvaron {

// Whether the installed source may keep a caller waiting (a keychain that is
// slow to answer); the key file and DPAPI never do.
bool sealKeyMayWait();

// Calls `ready` later, always queued on the thread of `context` (never inside
// this call, never when `context` is gone), once the installed source answers
// key(use) at once. Without an installed source (the key file alone) there is
// nothing to ask, and `ready` is queued all the same.
void whenSealKeyReady(KeyUse use, QObject* context, std::function<void()> ready);

}  // namespace Kelvaron
