// SPDX-License-Identifier: MIT
#include "ui/pages/keychain_wait.h"

#include "core/seal_key_ready.h"

namespace Kelvaron {

// Calls `then` directly when no wait is possible, leaving `use` and `context` unread; only the
// waiting path needs them.
void runWithSealKey(KeyUse use, QObject* context, std::function<void()> then)
{
    if (!sealKeyMayWait()) {
        then();
        return;
    }
    whenSealKeyReady(use, context, std::move(then));
}

}  // namespace Kelvaron
