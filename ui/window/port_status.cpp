// SPDX-License-Identifier: MIT
#include "ui/window/port_status.h"

#include "ui/controls/status_dot.h"
#include "ui/look/style.h"

#include <QLabel>
#include <QTimer>

namespace Kelvaron {

namespace {

// A notice over the status label: keeps the text and look it replaced and
// puts them back when it ends (its time is up, or a new status comes).
class StatusNotice : public QObject {
public:
    enum class Ending { TimeUp, NewStatus };

    // Copies the label's text, tooltip and palette, so it must be built before the label is
    // changed. The label owns the notice, which cannot outlive it.
    StatusNotice(QLabel& label, int showMs)
        : QObject(&label), label_(label), text_(label.text()), toolTip_(label.toolTip()), look_(label.palette())
    {
        setObjectName(showingName);
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, [this] { end(Ending::TimeUp); });
        restart(showMs);
    }

    void restart(int showMs) { timer_.start(showMs); }

    // Once ended the notice is no longer found, though it is deleted later.
    void end(Ending ending)
    {
        // After NewStatus the caller writes its own text; the tooltip and palette are put back
        // either way, as showPortStatus does not set them on the label.
        if (ending == Ending::TimeUp)
            label_.setText(text_);
        label_.setToolTip(toolTip_);
        label_.setAccessibleDescription(toolTip_);
        label_.setPalette(look_);
        label_.adjustSize();
        // Until the event loop deletes this object it is still the label's child; with its name
        // kept, a press in between would restart a notice that has already ended.
        setObjectName(QString());
        deleteLater();
    }

    static StatusNotice* showingOn(QLabel& label)
    {
        return label.findChild<StatusNotice*>(showingName, Qt::FindDirectChildrenOnly);
    }

private:
    static constexpr const char* showingName = "statusNotice";
    QLabel& label_;
    QString text_;
    QString toolTip_;
    QPalette look_;
    QTimer timer_;
};

}  // namespace

void showPortStatus(QLabel& connectedL, StatusDot& conStatus, PortState state, const QString& why)
{
    if (StatusNotice* showing = StatusNotice::showingOn(connectedL))
        showing->end(StatusNotice::Ending::NewStatus);
    const bool connected = state == PortState::Connected;
    conStatus.setFill(connected ? Style::statusGreen : Style::statusRed);
    // Any other state clears the reason left by an earlier failure.
    conStatus.setToolTip(state == PortState::Failed ? why : QString());
    // Closed differs from Failed by the hidden dot alone: the label reads "NOT CONNECTED" for
    // both.
    conStatus.setVisible(state != PortState::Closed);
    connectedL.setText(connected ? "CONNECTED!" : "NOT CONNECTED");
    connectedL.adjustSize();
}

void showNoPortSelected(QLabel& connectedL)
{
    if (StatusNotice* showing = StatusNotice::showingOn(connectedL)) {
        // A second notice would save "NO PORT SELECTED" as the text to restore. Pressed at 0 and
        // again at 1500 ms, the one notice ends at about 3500 ms.
        showing->restart(noPortNoticeMs);
        return;
    }
    new StatusNotice(connectedL, noPortNoticeMs);
    QPalette red = connectedL.palette();
    red.setColor(QPalette::WindowText, Style::statusRed);
    connectedL.setPalette(red);
    connectedL.setText("NO PORT SELECTED");
    const QString whatToDo = QStringLiteral("Choose the device's port in the list, then press CONFIGURE again.");
    connectedL.setToolTip(whatToDo);
    connectedL.setAccessibleDescription(whatToDo);
    connectedL.adjustSize();
}

}  // namespace Kelvaron
