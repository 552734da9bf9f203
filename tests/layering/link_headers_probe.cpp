// SPDX-License-Identifier: MIT
// Compiled as link/ compiles its sources: the link's own headers build.
#include "link/configure_command.h"
#include "link/device_link.h"
#include "link/open_failure.h"
