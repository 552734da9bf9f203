// SPDX-License-Identifier: MIT
// The link status shown in the bottom bar: the label `connectedL` and the
// status dot `conStatus`.
#pragma once

#include <QString>

class QLabel;

namespace Kelvaron {

class StatusDot;

enum class PortState {
    Closed,     // at start and after a refresh: dot hidden
    Connected,  // green dot, "CONNECTED!"
    Failed,     // red dot: opening failed or the device vanished
};

// `why` becomes the dot's tooltip in the Failed state. Ends a notice that
// is showing: the new state is what the label shows from now on.
void showPortStatus(QLabel& connectedL, StatusDot& conStatus, PortState state, const QString& why = {});

inline constexpr int noPortNoticeMs = 2000;

// CONFIGURE without an open port: "NO PORT SELECTED" in red in place of the
// status text for noPortNoticeMs, then the text it replaced. A press while
// it shows starts the time again.
void showNoPortSelected(QLabel& connectedL);

}  // namespace Kelvaron
