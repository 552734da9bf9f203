// SPDX-License-Identifier: MIT
// The lines a link receives, kept from the moment this is made on; waiting
// for them runs the event loop (the reader thread's hand-over is delivered
// meanwhile).
#pragma once

#include "link/device_link.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTest>

#include <string>
#include <vector>

namespace Kelvaron::Test {

class ReceivedLines {
public:
    explicit ReceivedLines(DeviceLink& link)
    {
        QObject::connect(&link, &DeviceLink::received, &context_, [this](const std::vector<std::string>& lines) {
            lines_.insert(lines_.end(), lines.begin(), lines.end());
        });
    }

    // Whether `count` lines have come within `timeoutMs`; the caller fails
    // the test at once when not: QVERIFY2(received.waitFor(2), received.shortOf(2)).
    [[nodiscard]] bool waitFor(std::size_t count, int timeoutMs = 5000)
    {
        return QTest::qWaitFor([&] { return lines_.size() >= count; }, timeoutMs);
    }
    const char* shortOf(std::size_t count)
    {
        message_ = QString("the device's %1 of %2 lines arrived").arg(lines_.size()).arg(count).toUtf8();
        return message_.constData();
    }

    const std::vector<std::string>& lines() const { return lines_; }

private:
    QObject context_;
    std::vector<std::string> lines_;
    QByteArray message_;
};

}  // namespace Kelvaron::Test
