// SPDX-License-Identifier: MIT
#include "ui/pages/saves_under_way.h"

#include <QCoreApplication>
#include <QPointer>

namespace Kelvaron {

SavesUnderWay& SavesUnderWay::instance()
{
    static QPointer<SavesUnderWay> saves;
    if (!saves) {
        saves = new SavesUnderWay(QCoreApplication::instance());
        saves->setObjectName(QStringLiteral("savesUnderWay"));
    }
    return *saves;
}

void SavesUnderWay::started() { ++count_; }

void SavesUnderWay::finished(const QString& interface, const SaveReport& report, bool shown)
{
    --count_;
    if (!report.saved && !shown)
        emit unseenFailure(QStringLiteral("The %1 settings were not saved.").arg(interface),
                           report.changedElsewhere
                               ? QStringLiteral("They were changed by another program. Open the page again to see "
                                                "the stored values and save again.")
                               : QString::fromStdString(report.reason));
    emit saveFinished(report.saved);
}

}  // namespace Kelvaron
