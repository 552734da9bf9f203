/*
 * Turns a port state into the dot's colour, tooltip and visibility and the label's text, all set
 * on every call so nothing of the previous state lingers.
 */
#include "link/port_status.h"

#include "ui/controls/status_dot.h"
#include "ui/style.h"

#include <QLabel>

namespace Kelvaron {

void showPortStatus(QLabel& connectedL, StatusDot& conStatus, PortState state, const QString& why)
{
    const bool connected = state == PortState::Connected;
    conStatus.setFill(connected ? Style::statusGreen : Style::statusRed);
    conStatus.setToolTip(state == PortState::Failed ? why : QString());
    conStatus.setVisible(state != PortState::Closed);
    connectedL.setText(connected ? "CONNECTED!" : "NOT CONNECTED");
}

}  // namespace Kelvaron
