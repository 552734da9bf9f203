// Placeholder until the store lands.
#include "store/settings_store.h"
