// SPDX-License-Identifier: MIT
// The serial link's handlers of the main window: port listing, opening the
// selected port, the configure command and the receive path. The link's
// logic lives in link/ and the command's in core/; these handlers wire them to
// the controls and show what they report.
#include "ui/window/design.h"

#include "core/configure_command.h"
#include "link/device_link.h"
#include "link/device_reply.h"
#include "link/port_watcher.h"
#include "link/serial_port.h"
#include "ui/controls/drop_down_list.h"
#include "ui/controls/status_dot.h"
#include "ui/controls/text_label.h"
#include "ui/window/debug_page.h"
#include "ui/window/error_report.h"
#include "ui/window/home_page.h"
#include "ui/window/port_status.h"
#include "ui/window/route.h"

#include <QAbstractItemView>
#include <QSignalBlocker>

#include <algorithm>
#include <optional>

namespace Kelvaron {

namespace {

// The list's items are the one record of the entries it shows: the label is
// an item's text, the name it opens its data, what it is about its tooltip.
PortEntry entryListedAt(const QComboBox& list, int index)
{
    return {list.itemText(index), list.itemData(index).toString(), list.itemData(index, Qt::ToolTipRole).toString()};
}

std::vector<PortEntry> entriesListed(const QComboBox& list)
{
    std::vector<PortEntry> entries;
    for (int i = 0; i < list.count(); ++i)
        entries.push_back(entryListedAt(list, i));
    return entries;
}

}  // namespace

// The platform's port, with its fixed settings; its notifications arrive on
// the window's thread, so the receive path needs no lock of its own. The list
// follows adapters plugged in or out (and on Linux simulators started or
// stopped).
void design::setUpLink()
{
    portLister = listPortEntries;
    portWatcher = new PortWatcher(this);
    portWatcher->watchSystemPorts();
    connect(portWatcher, &PortWatcher::portsChanged, this, &design::updatePortList);
    serialPort = makeSerialPort();
    deviceLink = new DeviceLink(*serialPort, this);
    deviceLink->setObjectName("deviceLink");
    // The command forgets an answer due by itself.
    connect(deviceLink, &DeviceLink::connectionLost, this, [this](const QString& why) {
        if (homePage_)
            homePage_->endWaitingForAnswer();
        debugPageBuilt()->markPortLost();
        showPortStatus(*connectedL, *conStatus, PortState::Failed, why);
    });
    configureCommand = new ConfigureCommand(*deviceLink, this);
    configureCommand->setObjectName("configureCommand");
    // The command judges each line before it is shown, and masks it.
    connect(configureCommand, &ConfigureCommand::shown, this, &design::signalRecieved);
    connect(configureCommand, &ConfigureCommand::started, this, &design::configureBusyShow);
    connect(configureCommand, &ConfigureCommand::finished, this, &design::configureBusyHide);
    connect(configureCommand, &ConfigureCommand::noPortSelected, this, [this] { showNoPortSelected(*connectedL); });
    connect(configureCommand, &ConfigureCommand::answered, this, [this](ReplyVerdict verdict, const QString& line) {
        if (verdict == ReplyVerdict::Success)
            successShow();
        else
            refusalShow(line);
    });
    connect(configureCommand, &ConfigureCommand::noAnswer, this, &design::noAnswerShow);
    // An error the handler does not get past: the technician reads it and
    // continues; the command finishes meanwhile.
    connect(configureCommand, &ConfigureCommand::notSent, this,
            [this](const QString& what, const QString& why) { showErrorReport(this, what, why); });
}

void design::setPortLister(std::function<std::vector<PortEntry>()> lister) { portLister = std::move(lister); }

void design::setPortLister(std::function<QStringList()> lister)
{
    portLister = [lister = std::move(lister)] { return entriesNamed(lister()); };
}

void design::setPortEventSource(std::unique_ptr<PortEventSource> source)
{
    portWatcher->stopWatching();
    portWatcher->watch(std::move(source));
}

void design::fillPortList(const std::vector<PortEntry>& entries)
{
    comports->clear();
    for (const PortEntry& entry : entries) {
        comports->addItem(entry.label, entry.portName);
        comports->setItemData(comports->count() - 1, entry.about, Qt::ToolTipRole);
    }
}

// The closed list shows a short label ("simulator-1234", cut to its box);
// its tooltip names the chosen port whole, what is opened, and what the
// system knows of it.
void design::showChosenPort()
{
    const int current = comports->currentIndex();
    if (current < 0) {
        comports->setToolTip(QStringLiteral("Choose the device's serial port"));
        return;
    }
    const PortEntry entry = entryListedAt(*comports, current);
    QStringList about{entry.label};
    if (entry.portName != entry.label && !entry.about.contains(entry.portName))
        about << QStringLiteral("Opens %1").arg(entry.portName);
    if (!entry.about.isEmpty())
        about << entry.about;
    comports->setToolTip(about.join(u'\n'));
}

// The entries in the order given, nothing selected and nothing opened.
void design::listPorts()
{
    const QSignalBlocker quiet(comports);
    fillPortList(portLister());
    comports->setCurrentIndex(-1);
    portsListed = true;
    showChosenPort();
}

// A port came or went. The port is left as it is and the selected entry stays
// selected; if it is the one that went, nothing is selected, and an open port
// that went fails on its own and the link reports the connection lost.
void design::updatePortList()
{
    if (!portsListed)
        return;  // the first listing is still to come and will show them
    std::vector<PortEntry> entries = portLister();
    if (entries == entriesListed(*comports))
        return;
    const int current = comports->currentIndex();
    const std::optional<PortEntry> selected =
        current >= 0 ? std::optional(entryListedAt(*comports, current)) : std::nullopt;
    const QSignalBlocker quiet(comports);
    fillPortList(entries);
    const auto kept = selected ? std::find(entries.begin(), entries.end(), *selected) : entries.end();
    comports->setCurrentIndex(kept == entries.end() ? -1 : static_cast<int>(kept - entries.begin()));
    showChosenPort();
    // An open list keeps its size by itself: shown again, it fits the new entries.
    if (comports->view()->isVisible()) {
        comports->hidePopup();
        comports->showPopup();
    }
}

void design::reloadPorts_Click()
{
    deviceLink->close();
    configureCommand->forgetAnswer();
    if (homePage_)
        homePage_->endWaitingForAnswer();
    showPortStatus(*connectedL, *conStatus, PortState::Closed);
    listPorts();
}

void design::comports_SelectedValueChanged()
{
    if (comports->currentIndex() < 0)
        return;
    // Another port: the last verdict was another device's, or this one's before.
    configureCommand->forgetAnswer();
    if (homePage_)
        homePage_->hideAnswer();
    const bool opened = deviceLink->open(comports->currentData().toString());
    if (opened)
        debugPageBuilt()->markPortOpened(comports->currentText());
    showPortStatus(*connectedL, *conStatus, opened ? PortState::Connected : PortState::Failed,
                   deviceLink->failureText());
}

void design::configBtn_Click()
{
    if (configureCommand->busy())
        return;  // the press before is still reading or sending
    // The port the list shows is the one configured, even while the choice
    // reached by keys still rests.
    comports->settle();
    if (homePage_)
        homePage_->hideAnswer();
    configureCommand->run(_from, _to);
}

// The home page shows them; before the window's first load there is none.
void design::successShow()
{
    if (homePage_)
        homePage_->showConfigured();
}

void design::refusalShow(const QString& line)
{
    if (homePage_)
        homePage_->showRefusal(line);
}

void design::noAnswerShow()
{
    if (homePage_)
        homePage_->showNoAnswer();
}

void design::configureBusyShow()
{
    if (homePage_)
        homePage_->showSending();
}

void design::configureBusyHide()
{
    if (!homePage_)
        return;
    homePage_->endSending();
    if (configureCommand->awaitingAnswer())
        homePage_->showWaitingForAnswer();
}

// The lines the link received in one pass reach the debug page in one
// insertion, as the command shows them once it has judged them.
void design::signalRecieved(const std::vector<std::string>& lines)
{
    updateText(QString::fromLatin1(debugTextOf(lines)));
}

}  // namespace Kelvaron
