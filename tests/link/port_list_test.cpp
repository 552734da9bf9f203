// SPDX-License-Identifier: MIT
// The port list follows ports that come and go: adapters plugged in or out
// (port events from the test, standing for udev) and simulators started or
// stopped (their real announcements). The open port and the selection are
// left alone.
#include "link/link_window.h"
#include "link/port_watcher.h"
#include "link/pty_pair.h"
#include "link/udev_port_events.h"
#include "support/std_capture.h"
#include "tools/simulator_process.h"

#include <QAbstractItemView>
#include <QElapsedTimer>
#include <QSerialPort>
#include <QSignalSpy>
#include <QtTest>

#include <csignal>
#include <filesystem>

#include <signal.h>

using namespace Kelvaron;
using namespace Kelvaron::LinkTest;

namespace {

QStringList entries(const QComboBox& list)
{
    QStringList labels;
    for (int i = 0; i < list.count(); ++i)
        labels << list.itemText(i);
    return labels;
}

// Long enough for a burst to have settled and been listed.
void waitPastSettling() { QTest::qWait(static_cast<int>(PortWatcher::settleTime.count()) * 3); }

bool heldByTheWindow(const QString& port)
{
    QSerialPort other(port);
    return !other.open(QIODevice::ReadWrite);
}

// Sets XDG_RUNTIME_DIR for the window under test, back as it was afterwards.
class RuntimeDirectory {
public:
    explicit RuntimeDirectory(const std::filesystem::path& path)
        : previous_(qgetenv("XDG_RUNTIME_DIR")), wasSet_(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
    {
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(path.string()));
    }
    ~RuntimeDirectory()
    {
        if (wasSet_)
            qputenv("XDG_RUNTIME_DIR", previous_);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }

private:
    QByteArray previous_;
    bool wasSet_;
};

}  // namespace

class PortListTest : public QObject {
    Q_OBJECT
private slots:
    void followsAdaptersWhileConnected();
    void selectedPortUnplugged();
    void openListShowsArrivals();
    void onlyArrivalsAndDeparturesRelist();
    void entryChangedUnderItsLabel_data();
    void entryChangedUnderItsLabel();
    void refreshStillClosesAndClears();
    void udevOpensOrStaysQuiet();
    void simulatorPickedFromTheList();
    void killedSimulatorLeavesTheList();
};

// Ports come and go while a port is open with half a reply waiting: the list
// follows, the same entry stays selected, and the port was never closed (the
// half reply completes) nor opened again.
void PortListTest::followsAdaptersWhileConnected()
{
    PtyPair a, b, c;
    LinkWindow w({a.path(), b.path()});
    w.select(a.path());
    QVERIFY(w.connected());
    QSignalSpy selectionChanges(w.comports, &QComboBox::currentIndexChanged);
    w.pressConfigure();
    a.send("SAV");

    w.setPorts({a.path(), b.path(), c.path()});
    w.portEvents.plugIn();
    QTRY_COMPARE(entries(*w.comports), (QStringList{a.path(), b.path(), c.path()}));
    QCOMPARE(w.comports->currentText(), a.path());

    w.setPorts({c.path(), a.path()});
    w.portEvents.unplug();
    QTRY_COMPARE(entries(*w.comports), (QStringList{c.path(), a.path()}));
    QCOMPARE(w.comports->currentIndex(), 1);
    QCOMPARE(w.comports->currentText(), a.path());

    QCOMPARE(selectionChanges.count(), 0);
    QVERIFY(w.connected());
    QVERIFY(heldByTheWindow(a.path()));
    a.send("ED\n");
    QTRY_COMPARE(w.replies(), "SAVED\n");
    QVERIFY(w.configL->isVisible());
}

// The open port's adapter is pulled: its entry goes, nothing is selected,
// and the link reports the connection lost; the list does not open another
// port. Selecting the port again when it is back opens it.
void PortListTest::selectedPortUnplugged()
{
    PtyPair a, b;
    LinkWindow w({a.path(), b.path()});
    w.select(a.path());
    QVERIFY(w.connected());
    const QString aPath = a.path();
    a.hangUp();
    w.setPorts({b.path()});
    w.portEvents.unplug();
    QTRY_COMPARE(entries(*w.comports), QStringList{b.path()});
    QCOMPARE(w.comports->currentIndex(), -1);
    QTRY_VERIFY(w.failed());
    QVERIFY2(w.conStatus->toolTip().startsWith("Connection lost"), qPrintable(w.conStatus->toolTip()));
    QVERIFY(!heldByTheWindow(b.path()));

    PtyPair again;
    w.setPorts({b.path(), again.path()});
    w.portEvents.plugIn();
    QTRY_COMPARE(w.comports->count(), 2);
    QVERIFY(w.failed());
    w.select(again.path());
    QVERIFY(w.connected());
}

// The technician has the list open when an adapter is plugged in: the open
// list shows the new entry instead of keeping its old size.
void PortListTest::openListShowsArrivals()
{
    PtyPair a, b, c;
    LinkWindow w({a.path()});
    w.comports->showPopup();
    QAbstractItemView* view = w.comports->view();
    QTRY_VERIFY(view->isVisible());
    const int oneEntry = view->height();
    w.setPorts({a.path(), b.path(), c.path()});
    w.portEvents.plugIn();
    QTRY_COMPARE(w.comports->count(), 3);
    QTRY_VERIFY(view->isVisible());
    QVERIFY2(view->height() >= 3 * oneEntry, qPrintable(QString("%1 -> %2").arg(oneEntry).arg(view->height())));
    QCOMPARE(w.comports->currentIndex(), -1);
}

// A "change" event lists nothing; a burst (an adapter with four ports) lists
// once; a listing that finds the same ports leaves the list as it is.
void PortListTest::onlyArrivalsAndDeparturesRelist()
{
    PtyPair a;
    LinkWindow w({a.path()});
    w.portEvents.change();
    waitPastSettling();
    QCOMPARE(w.listings, 1);

    for (int port = 0; port < 4; ++port)
        w.portEvents.plugIn();
    QTRY_COMPARE(w.listings, 2);
    waitPastSettling();
    QCOMPARE(w.listings, 2);

    w.select(a.path());
    QSignalSpy listChanges(w.comports->model(), &QAbstractItemModel::modelReset);
    QSignalSpy rowsRemoved(w.comports->model(), &QAbstractItemModel::rowsRemoved);
    w.portEvents.plugIn();
    QTRY_COMPARE(w.listings, 3);
    QCOMPARE(listChanges.count() + rowsRemoved.count(), 0);
    QVERIFY(w.connected());
}

// An entry is its label, the port it opens and its tooltip: one that keeps
// its label but changes either of the others is listed anew, with what it is
// now; the entry selected before is no longer in the list, and its port is
// left open.
void PortListTest::entryChangedUnderItsLabel_data()
{
    QTest::addColumn<bool>("otherPort");
    QTest::addColumn<QString>("about");
    QTest::newRow("another port") << true << "an adapter";
    QTest::newRow("another tooltip") << false << "another adapter";
}

void PortListTest::entryChangedUnderItsLabel()
{
    QFETCH(bool, otherPort);
    QFETCH(QString, about);
    PtyPair a, b;
    std::vector<PortEntry> listed{{"ttyUSB0", a.path(), "an adapter"}};
    LinkWindow w({});
    w.window.setPortLister([&] { return listed; });
    w.reloadPorts->click();
    w.select("ttyUSB0");
    QVERIFY(w.connected());

    listed = {{"ttyUSB0", otherPort ? b.path() : a.path(), about}};
    w.portEvents.plugIn();
    QTRY_VERIFY(w.comports->itemData(0).toString() == listed[0].portName
                && w.comports->itemData(0, Qt::ToolTipRole).toString() == about);
    QCOMPARE(entries(*w.comports), QStringList{"ttyUSB0"});
    QCOMPARE(w.comports->currentIndex(), -1);
    QVERIFY(heldByTheWindow(a.path()));  // the port is left as it is
}

// REFRESH keeps its behaviour beside the events: it closes the port and lists
// with nothing selected, and later events keep nothing selected.
void PortListTest::refreshStillClosesAndClears()
{
    PtyPair a, b;
    LinkWindow w({a.path()});
    w.select(a.path());
    w.reloadPorts->click();
    QCOMPARE(w.comports->currentIndex(), -1);
    QVERIFY(!w.conStatus->isVisible());
    QVERIFY(!heldByTheWindow(a.path()));
    w.setPorts({a.path(), b.path()});
    w.portEvents.plugIn();
    QTRY_COMPARE(w.comports->count(), 2);
    QCOMPARE(w.comports->currentIndex(), -1);
    QCOMPARE(w.connectedL->text(), "NOT CONNECTED");
}

// Here (a container, maybe without udev) the monitor either opens and has
// nothing waiting, or is not there at all; neither says anything.
void PortListTest::udevOpensOrStaysQuiet()
{
    const Test::Output output = Test::outputOf([] {
        const std::unique_ptr<PortEventSource> udev = openUdevPortEvents();
        if (udev) {
            QVERIFY(udev->descriptor() >= 0);
            QVERIFY(!udev->takeEvents());
        }
    });
    QCOMPARE(output.out, "");
    QCOMPARE(output.err, "");
}

// The technician's road with the real listing: the simulator shows up in the
// list by itself as simulator-<pid>, picking it opens its pseudo-terminal,
// CONFIGURE is answered, and the entry goes when the simulator stops.
void PortListTest::simulatorPickedFromTheList()
{
    Test::TemporaryDirectory runtime("kelvaron-runtime");
    const RuntimeDirectory platform(runtime.path());
    LinkWindow w(LinkWindow::systemPorts);
    const int systemPorts = w.comports->count();

    auto simulator = std::make_unique<SimulatorProcess>(QStringList{}, SimulatorProcess::RuntimeDir::Caller);
    const QString name = QString("simulator-%1").arg(simulator->pid());
    QTRY_COMPARE_WITH_TIMEOUT(w.comports->findText(name), systemPorts, 2000);
    QCOMPARE(w.comports->currentIndex(), -1);
    QCOMPARE(w.comports->itemData(systemPorts, Qt::ToolTipRole).toString(),
             "The device simulator on " + simulator->path());
    QCOMPARE(w.comports->toolTip(), "Choose the device's serial port");
    w.select(name);
    QVERIFY(w.connected());
    // The closed list says which device it is: its whole name and what it is
    // (which names what is opened).
    QCOMPARE(w.comports->toolTip(), name + "\nThe device simulator on " + simulator->path());
    QVERIFY(heldByTheWindow(simulator->path()));
    storeWorkedExample();
    const Test::Output output = Test::outputOf([&] { w.pressConfigure(); });
    QVERIFY(output.out.startsWith("--------------------SENT--------------{"));
    QTRY_COMPARE(w.replies(), "SAVED\n");
    QVERIFY(w.configL->isVisible());

    simulator.reset();
    QTRY_COMPARE_WITH_TIMEOUT(w.comports->count(), systemPorts, 2000);
    QTRY_VERIFY(w.failed());
}

// A simulator killed outright leaves its announcement behind; the list
// drops it all the same once its process is gone, within a second.
void PortListTest::killedSimulatorLeavesTheList()
{
    Test::TemporaryDirectory runtime("kelvaron-runtime");
    const RuntimeDirectory platform(runtime.path());
    LinkWindow w(LinkWindow::systemPorts);
    const int systemPorts = w.comports->count();
    SimulatorProcess simulator(QStringList{}, SimulatorProcess::RuntimeDir::Caller);
    const QString name = QString("simulator-%1").arg(simulator.pid());
    QTRY_COMPARE_WITH_TIMEOUT(w.comports->findText(name), systemPorts, 2000);
    waitPastSettling();
    QCOMPARE(::kill(static_cast<pid_t>(simulator.pid()), SIGKILL), 0);
    QElapsedTimer since;
    since.start();
    QTRY_COMPARE_WITH_TIMEOUT(w.comports->count(), systemPorts, 3000);
    QVERIFY2(since.elapsed() < 1000, qPrintable(QString::number(since.elapsed())));
    QVERIFY(!std::filesystem::is_empty(runtime.path() / "kelvaron" / "ports"));  // the announcement is still there
}

QTEST_MAIN(PortListTest)
#include "port_list_test.moc"
