// SPDX-License-Identifier: MIT
// The SAVEs pressed whose outcome has not come back yet, on any page, left or
// not: the window does not close while one is under way, and hears of a
// save that failed after its page was left, which has no page to say so.
//
//   SavesUnderWay::instance().started();                       // SAVE pressed
//   SavesUnderWay::instance().finished(interface, report, pageShowsIt);
#pragma once

#include "store/load_report.h"

#include <QObject>
#include <QString>

namespace Kelvaron {

class SavesUnderWay : public QObject {
    Q_OBJECT
public:
    // The application's one, made at the first use; needs a QCoreApplication.
    static SavesUnderWay& instance();

    int count() const { return count_; }

    void started();
    // interface: what the page's messages call it; shown: the page is still
    // there and shows the outcome.
    void finished(const QString& interface, const SaveReport& report, bool shown);

signals:
    // A save ended: every save pressed so far is done when count() is 0.
    void saveFinished(bool saved);
    // A save failed whose page was left before: what to tell the technician.
    void unseenFailure(const QString& what, const QString& why);

private:
    using QObject::QObject;

    int count_ = 0;
};

}  // namespace Kelvaron
