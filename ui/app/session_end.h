// SPDX-License-Identifier: MIT
// The session ending closes the window as its close box does, so a SAVE
// under way is stored first (ui/window/close_after_saves.h). On Linux that is
// SIGTERM and SIGHUP, handled on the window's thread; on Windows the system
// asks the window itself to close, which needs nothing here.
//
//   CloseAtSessionEnd sessionEnd(window);   // for the event loop's run
#pragma once

#include <memory>

class QWidget;

namespace Kelvaron {

class CloseAtSessionEnd {
public:
    explicit CloseAtSessionEnd(QWidget& window);
    ~CloseAtSessionEnd();
    CloseAtSessionEnd(const CloseAtSessionEnd&) = delete;
    CloseAtSessionEnd& operator=(const CloseAtSessionEnd&) = delete;

private:
    struct Watch;
    std::unique_ptr<Watch> watch_;
};

}  // namespace Kelvaron
