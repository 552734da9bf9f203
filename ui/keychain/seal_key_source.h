// SPDX-License-Identifier: MIT
// The platform's source of the key that seals the Wi-Fi passphrase, as the
// application and the window see it: on Linux the desktop keychain
// (seal_key_source.cpp, keychain_key_source.h), asked without stopping the
// window; on Windows the user's data protection (DPAPI,
// seal_key_source_windows.cpp), which answers at once. Waiting for it:
// core/seal_key_ready.h.
#pragma once

namespace Kelvaron {

// Installs the platform's source as the store's preferred one; start-up calls
// it once (ui/app/start_up.h). Cheap: nothing is asked before the first seal
// or open.
void installSealKeySource();

}  // namespace Kelvaron
