// SPDX-License-Identifier: MIT
#include "ui/app/start_up.h"

#include "store/no_core_dump.h"
#include "ui/controls/status_label.h"
#include "ui/keychain/seal_key_source.h"
#include "ui/window/window_accessible.h"

#include <QAccessible>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Kelvaron {

void tuneAllocator()
{
#if defined(__GLIBC__)
    // Before any large block is made: the debug page's text buffers
    // (megabytes, regrown as the page fills) then always come from the system
    // and go back to it when freed. glibc otherwise raises its threshold after
    // the first such buffer is freed and keeps the next ones in the heap,
    // where small blocks made meanwhile pin their pages after CLEAR.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

void installAccessibleFactories()
{
    QAccessible::installFactory(windowAccessible);
    QAccessible::installFactory(statusLabelAccessible);
}

void setUpProcess()
{
    refuseCoreDumps();
    tuneAllocator();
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
