// SPDX-License-Identifier: MIT
// On Linux the seal key comes from the desktop keychain.
#include "ui/keychain/seal_key_source.h"

#include "ui/keychain/keychain_key_source.h"

namespace Kelvaron {

// The window's thread never waits: it asks ahead (core/seal_key_ready.h).
void installSealKeySource() { installKeychainKeySource(KeychainWait::Never); }

}  // namespace Kelvaron
