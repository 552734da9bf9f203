// The pages' one way to wait for the keychain: a save that seals the Wi-Fi
// passphrase, or a load that opens it, first lets the keychain answer without
// blocking the window, then runs at once.
#pragma once

#include <QObject>

#include <functional>

namespace Kelvaron {

// Runs `then` on the window's thread once the passphrase key can be had
// without waiting: at once when it can be already. Never runs it after
// `context` is gone.
void whenKeychainAnswered(QObject* context, std::function<void()> then);

}  // namespace Kelvaron
