// SPDX-License-Identifier: MIT
#include "ui/app/start_up.h"

#include "ui/controls/status_label.h"
#include "ui/keychain/seal_key_source.h"
#include "ui/window/window_accessible.h"

#include <QAccessible>

namespace Kelvaron {

void installAccessibleFactories()
{
    QAccessible::installFactory(windowAccessible);
    QAccessible::installFactory(statusLabelAccessible);
}

void setUpProcess()
{
    // First the accessibility factories: an interface asked for while the
    // window or a label is being built is kept for its whole life, so they
    // are in place before any window exists.
    installAccessibleFactories();
    // Then the source of the key that seals the Wi-Fi passphrase (the desktop
    // keychain or DPAPI), preferred to the key file for new seals. Nothing is
    // asked of it before the first seal or open.
    installSealKeySource();
}

}  // namespace Kelvaron
