// SPDX-License-Identifier: MIT
// The pages' one way to wait for the keychain: a save that seals the Wi-Fi
// passphrase, or a load that opens it, first lets the keychain answer without
// blocking the window, then runs with a key that is there at once.
#pragma once

#include "store/key_source.h"

#include <QObject>

#include <functional>

namespace Kelvaron {

// Runs `then` on the window's thread once the passphrase key for `use` can be
// had without waiting: at once, inside this call, when no keychain is
// installed (the key file keeps nobody waiting); otherwise later, and never
// after `context` is gone.
void whenKeychainAnswered(KeyUse use, QObject* context, std::function<void()> then);

}  // namespace Kelvaron
