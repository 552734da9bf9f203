// SPDX-License-Identifier: MIT
#include "ui/pages/keychain_wait.h"

#include "ui/keychain/keychain_key_source.h"

namespace Kelvaron {

void whenKeychainAnswered(KeyUse use, QObject* context, std::function<void()> then)
{
    if (!dynamic_cast<KeychainKeySource*>(installedKeySource())) {
        then();
        return;
    }
    prepareKeychainKey(use, context, std::move(then));
}

}  // namespace Kelvaron
