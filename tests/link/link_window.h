// SPDX-License-Identifier: MIT
// The real window for the link tests: a temporary working directory (with
// the worked example stored in settings.db when asked), pseudo-terminals as
// the ports the window lists, port events from the test instead of udev, and
// the window's controls by name.
#pragma once

#include "core/configure_command.h"
#include "link/fake_port_events.h"
#include "store/settings_store.h"
#include "support/temp_dir.h"
#include "support/worked_example.h"
#include "ui/controls/status_dot.h"
#include "ui/window/debug_page.h"
#include "ui/window/design.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <utility>

namespace Kelvaron::LinkTest {

// The records of the worked example in settings.db, with the Wi-Fi name and passphrase given.
inline void storeWorkedExample(const std::string& ssid = "Workshop", const std::string& password = "")
{
    DeviceRecords r = Test::workedExampleRecords();
    r.wifi.ssid = ssid;
    r.wifi.password = password;
    QVERIFY(saveSerialConfig("settings.db", r.serial));
    QVERIFY(saveLoRaConfig("settings.db", r.lora));
    QVERIFY(saveWiFiConfig("settings.db", r.wifi));
    QVERIFY(saveEthernetInConfig("settings.db", r.ethernetIn));
    QVERIFY(saveEthernetOutConfig("settings.db", r.ethernetOut));
}

// Answers every error report with `button` as soon as it shows, keeping
// each one's text and informative text.
class ErrorReports : public QObject {
public:
    explicit ErrorReports(const char* button)
    {
        connect(&poll_, &QTimer::timeout, this, [this, button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box == answered_.data())
                return;
            answered_ = box;
            texts << box->text() + "\n" + box->informativeText();
            box->findChild<QAbstractButton*>(button)->click();
        });
        poll_.start(5);
    }
    QStringList texts;

private:
    QTimer poll_;
    QPointer<QMessageBox> answered_;  // a box closes some time after its click
};

class LinkWindow {
public:
    // `ports` are what the window lists, in this order.
    explicit LinkWindow(const QStringList& ports)
    {
        window.setPortLister([this] {
            ++listings;
            return ports_;
        });
        ports_ = ports;
        window.setPortEventSource(portEvents.source());
        showAndFind();
    }

    // The system's own listing and port events, as the program has them.
    struct SystemPorts {
        explicit SystemPorts(int) { }  // no default: LinkWindow({}) stays the empty list
    };
    static inline const SystemPorts systemPorts{0};
    explicit LinkWindow(SystemPorts)
    {
        window.setPortLister([this] {
            ++listings;
            return listPortEntries();
        });
        showAndFind();
    }

    void showAndFind()
    {
        window.show();
        // A failure here fails the test here, under its own message, not at
        // the first control the test finds missing.
        QVERIFY2(QTest::qWaitForWindowExposed(&window), "window not exposed");
        // The window lists the ports once its first frame is painted.
        QVERIFY2(QTest::qWaitFor([this] { return listings > 0; }), "the ports were never listed");
        comports = find<QComboBox>("comports");
        configBtn = find<QAbstractButton>("configBtn");
        reloadPorts = find<QAbstractButton>("reloadPorts");
        connectedL = find<QLabel>("connectedL");
        conStatus = find<StatusDot>("conStatus");
        debugText = find<QPlainTextEdit>("debugText");
        configL = find<QLabel>("configL");
    }

    template <typename T>
    T* find(const char* name)
    {
        T* found = window.findChild<T*>(name);
        if (!found)
            qFatal("the window has no %s", name);
        return found;
    }

    void setPorts(const QStringList& ports) { ports_ = ports; }

    // Selects the entry naming `port`, as the technician does in the list.
    void select(const QString& port)
    {
        const int entry = comports->findText(port);
        QVERIFY2(entry >= 0, qPrintable(port));
        comports->setCurrentIndex(entry);
    }

    // Presses CONFIGURE and waits until the command is over (the store is
    // made ready first, outside the press).
    void pressConfigure()
    {
        QSignalSpy over(find<ConfigureCommand>("configureCommand"), &ConfigureCommand::finished);
        configBtn->click();
        // Not over.wait(): once a test has quit the application, a nested event loop returns at once.
        QVERIFY2(QTest::qWaitFor([&] { return !over.isEmpty(); }, 10000), "CONFIGURE did not finish");
    }

    // Runs `then` once, as the records the next press reads on the store's
    // thread come back to the command, before the command takes them: no
    // event is handled between the two (a device vanished then is not yet
    // seen when its line goes out).
    void asTheRecordsArrive(std::function<void()> then)
    {
        recordsArrival_ = std::make_unique<RecordsArrival>(std::move(then));
        QCoreApplication::instance()->installEventFilter(recordsArrival_.get());
    }

    // The debug page's text as the device sent it: without the page's own
    // lines that mark a port opened or lost.
    QString replies() const
    {
        QString kept;
        for (const QString& line : debugText->toPlainText().split('\n', Qt::KeepEmptyParts))
            if (!line.startsWith(debug::markerSign))
                kept += line + '\n';
        kept.chop(1);  // the split's last part: what follows the last line break
        return kept;
    }
    // The page's own lines, in order.
    QStringList markers() const
    {
        QStringList found;
        for (const QString& line : debugText->toPlainText().split('\n'))
            if (line.startsWith(debug::markerSign))
                found << line;
        return found;
    }

    bool connected() const
    {
        return connectedL->text() == "CONNECTED!" && conStatus->isVisible() && conStatus->fill() == QColor(0, 128, 0);
    }
    bool failed() const
    {
        return connectedL->text() == "NOT CONNECTED" && conStatus->isVisible()
               && conStatus->fill() == QColor(255, 0, 0);
    }

    int listings = 0;                         // how often the window has listed the ports
    Test::TemporaryWorkingDirectory workDir;  // first: the window runs in it and goes before it
    FakePortEvents portEvents;                // before the window, which reads it to the end
    design window;
    QComboBox* comports;
    QAbstractButton* configBtn;
    QAbstractButton* reloadPorts;
    QLabel* connectedL;
    StatusDot* conStatus;
    QPlainTextEdit* debugText;
    QLabel* configL;

private:
    // The store thread hands its answer back as a queued call to its pool
    // (core/store_thread.h), which then calls the command.
    class RecordsArrival : public QObject {
    public:
        explicit RecordsArrival(std::function<void()> then) : then_(std::move(then)) { }
        bool eventFilter(QObject* receiver, QEvent* event) override
        {
            if (then_ && event->type() == QEvent::MetaCall && receiver->inherits("QThreadPool"))
                std::exchange(then_, {})();
            return false;
        }

    private:
        std::function<void()> then_;
    };

    QStringList ports_;
    std::unique_ptr<RecordsArrival> recordsArrival_;
};

}  // namespace Kelvaron::LinkTest
