// SPDX-License-Identifier: MIT
// Windows ends a session by asking the window to close, which it handles as
// its close box; there are no signals to turn into that.
#include "ui/app/session_end.h"

namespace Kelvaron {

struct CloseAtSessionEnd::Watch { };

CloseAtSessionEnd::CloseAtSessionEnd(QWidget&) : watch_(std::make_unique<Watch>()) { }

CloseAtSessionEnd::~CloseAtSessionEnd() = default;

}  // namespace Kelvaron
