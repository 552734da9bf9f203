// SPDX-License-Identifier: MIT
#include "ui/pages/keychain_wait.h"

#include "ui/keychain/seal_key_source.h"

namespace Kelvaron {

void whenKeychainAnswered(KeyUse use, QObject* context, std::function<void()> then)
{
    if (!sealKeyMayWait()) {
        then();
        return;
    }
    prepareSealKey(use, context, std::move(then));
}

}  // namespace Kelvaron
