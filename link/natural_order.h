// SPDX-License-Identifier: MIT
// Names in the order a technician expects: runs of digits compare as numbers,
// so COM2 comes before COM10; other text compares without regard to case.
#pragma once

#include <QString>
#include <QStringList>

namespace Kelvaron {

bool naturallyBefore(const QString& a, const QString& b);

// Sorted with naturallyBefore (stable: equal names keep their order).
QStringList inNaturalOrder(QStringList names);

}  // namespace Kelvaron
