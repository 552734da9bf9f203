// The serial link's handlers of the main window: port listing, opening the
// selected port, the configure command and the receive path. The link's
// logic lives in link/; these handlers wire it to the controls.
#include "ui/design.h"

#include "link/configure_command.h"
#include "link/device_link.h"
#include "link/device_reply.h"
#include "link/port_status.h"
#include "ui/controls/drop_down_list.h"
#include "ui/controls/status_dot.h"
#include "ui/controls/text_label.h"
#include "ui/route.h"

#include <QSerialPortInfo>
#include <QSignalBlocker>

#include <algorithm>

namespace Kelvaron {

namespace {

QStringList systemPortNames()
{
    QStringList names;
    for (const QSerialPortInfo &port : QSerialPortInfo::availablePorts())
        names << port.portName();
    return names;
}

}  // namespace

// The port gets its fixed settings; its notifications arrive on the window's
// thread, so the receive path needs no hand-over and no lock.
void design::setUpLink()
{
    portLister = systemPortNames;
    deviceLink = new DeviceLink(serialPort, this);
    deviceLink->setObjectName("deviceLink");
    connect(&serialPort, &QSerialPort::readyRead, this, &design::signalRecieved);
    connect(deviceLink, &DeviceLink::connectionLost, this, [this](const QString &why) {
        showPortStatus(*connectedL, *conStatus, PortState::Failed, why);
    });
}

void design::setPortLister(std::function<QStringList()> lister) { portLister = std::move(lister); }

// The names in the order given, nothing selected and nothing opened.
void design::listPorts()
{
    const QSignalBlocker quiet(comports);
    comports->clear();
    comports->addItems(portLister());
    comports->setCurrentIndex(-1);
}

void design::reloadPorts_Click()
{
    deviceLink->close();
    showPortStatus(*connectedL, *conStatus, PortState::Closed);
    listPorts();
}

void design::comports_SelectedValueChanged()
{
    if (comports->currentIndex() < 0)
        return;
    const bool opened = deviceLink->open(comports->currentText());
    showPortStatus(*connectedL, *conStatus, opened ? PortState::Connected : PortState::Failed,
                   deviceLink->failureText());
}

void design::configBtn_Click() { runConfigureCommand(*deviceLink, this, _from, _to); }

// Every complete line waiting is read, in order, and the lines of one pass
// reach the debug page in one insertion.
void design::signalRecieved()
{
    const std::vector<std::string> lines = deviceLink->readLines();
    if (lines.empty())
        return;
    if (std::any_of(lines.begin(), lines.end(), [](const std::string &line) { return isSuccessReply(line); }))
        successShow();
    updateText(QString::fromLatin1(debugTextOf(lines)));
}

}  // namespace Kelvaron
