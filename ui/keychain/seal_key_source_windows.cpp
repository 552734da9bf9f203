// SPDX-License-Identifier: MIT
// On Windows the seal key comes from the user's data protection (DPAPI),
// which answers at once: nothing to wait for.
#include "ui/keychain/seal_key_source.h"

#include "store/dpapi_key_source.h"

namespace Kelvaron {

void installSealKeySource() { installKeySource(makeDpapiKeySource()); }

}  // namespace Kelvaron
