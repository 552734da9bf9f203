#include "ui/keychain_key_source.h"

namespace Kelvaron {

void installKeychainKeySource() {}  // placeholder until the keychain source lands

}  // namespace Kelvaron
