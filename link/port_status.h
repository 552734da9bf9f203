// The link status shown in the bottom bar: the label `connectedL` and the
// status dot `conStatus`.
#pragma once

#include <QString>

class QLabel;

namespace Kelvaron {

class StatusDot;

enum class PortState {
    Closed,      // at start and after a refresh: dot hidden
    Connected,   // green dot, "CONNECTED!"
    Failed,      // red dot: opening failed or the device vanished
};

// `why` becomes the dot's tooltip in the Failed state.
void showPortStatus(QLabel& connectedL, StatusDot& conStatus, PortState state,
                    const QString& why = {});

}  // namespace Kelvaron
