// SPDX-License-Identifier: MIT
// On Windows the seal key comes from the user's data protection (DPAPI),
// which answers at once: nothing to wait for.
#include "ui/keychain/seal_key_source.h"

#include "store/dpapi_key_source.h"

namespace Kelvaron {

void installSealKeySource() { installKeySource(makeDpapiKeySource()); }

bool sealKeyMayWait() { return false; }

void prepareSealKey(KeyUse, QObject* context, std::function<void()> done)
{
    if (context && done)
        QMetaObject::invokeMethod(context, std::move(done), Qt::QueuedConnection);
}

}  // namespace Kelvaron
