// Placeholder until the document builder lands.
#include "document/device_config.h"
