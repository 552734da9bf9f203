// SPDX-License-Identifier: MIT
// Compiled as link/ compiles its sources: a widget header must not build here.
#include "link/device_link.h"
#include "ui/controls/status_dot.h"
