// SPDX-License-Identifier: MIT
// CONFIGURE: reads the five records, builds the configuration document and
// sends it to the device as one line. It reports what happened; the window
// decides what the technician sees.
#pragma once

#include "document/device_document.h"

#include <QObject>

#include <functional>
#include <string>

namespace Kelvaron {

class DeviceLink;

struct ConfigureLine {
    std::string wire;  // 7-bit ASCII document and "\n", as it goes to the port
    std::string log;   // the SENT log: banners around the document as built,
                       // the Wi-Fi passphrase as eight asterisks
};

// Pure: the wire line and the log from the same records.
ConfigureLine configureLine(const DeviceRecords& records, const std::string& from, const std::string& to);

// Gets the store ready to read the records without stopping the window (the
// keychain asked ahead for the key of the Wi-Fi passphrase) and calls `ready`
// later, on the thread of `context`, while `context` lives.
using StoreReady = std::function<void(QObject* context, std::function<void()> ready)>;

class ConfigureCommand : public QObject {
    Q_OBJECT
public:
    explicit ConfigureCommand(DeviceLink& link, QObject* parent = nullptr);

    // Until one is set the records are read at once, within run().
    void setStoreReady(StoreReady storeReady) { storeReady_ = std::move(storeReady); }

    // The whole command. The database is read whether or not the port is
    // open. Without an open port "FAILED!" goes to standard output, with no
    // line break, and noPortSelected() tells the window. When a record could
    // not be read (an absent one has its defaults and is no failure) nothing
    // is sent: "Configuration not sent: " and the interfaces go to standard
    // error and notSent() says which, why and what to do. Otherwise the line
    // is written once and, once the port has taken all of it, the SENT log
    // goes to standard output. A failed write is reported by notSent() too.
    // The route is the one of the press. A press while the store is made
    // ready for an earlier one does nothing: that one sends once.
    void run(const std::string& from, const std::string& to);

signals:
    void noPortSelected();
    void finished();  // the command of a press is over, sent or not
    // Nothing went to the device: `what` happened and `why`, for the technician.
    void notSent(const QString& what, const QString& why);

private:
    void configure(const std::string& from, const std::string& to);

    DeviceLink& link_;
    StoreReady storeReady_;
    bool waiting_ = false;  // for the store to be ready
};

}  // namespace Kelvaron
