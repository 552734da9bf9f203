// The desktop keychain (Secret Service) as the source of the key that seals
// the Wi-Fi passphrase. The application installs it at start; when no keychain
// answers, the store falls back to its key file.
#pragma once

namespace Kelvaron {

void installKeychainKeySource();

}  // namespace Kelvaron
