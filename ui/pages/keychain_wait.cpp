#include "ui/pages/keychain_wait.h"

namespace Kelvaron {

// The store's key use still asks the keychain itself, inside the save or load.
void whenKeychainAnswered(QObject* context, std::function<void()> then)
{
    (void)context;
    then();
}

}  // namespace Kelvaron
