// SPDX-License-Identifier: MIT
// The platform's source of the key that seals the Wi-Fi passphrase, as the
// application and the window see it: on Linux the desktop keychain
// (seal_key_source.cpp, keychain_key_source.h), asked without stopping the
// window; on Windows the user's data protection (DPAPI,
// seal_key_source_windows.cpp), which answers at once.
#pragma once

#include "store/key_source.h"

#include <QObject>

#include <functional>

namespace Kelvaron {

// Installs the platform's source as the store's preferred one. Cheap: nothing
// is asked before the first seal or open.
void installSealKeySource();

// Whether the installed source may keep a caller waiting (a keychain that is
// slow to answer); the key file and DPAPI never do.
bool sealKeyMayWait();

// Calls `done` later, on the thread of `context` (never inside this call,
// never when `context` is gone), once the installed source answers key(use)
// at once.
void prepareSealKey(KeyUse use, QObject* context, std::function<void()> done);

}  // namespace Kelvaron
