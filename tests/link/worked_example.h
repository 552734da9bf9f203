// SPDX-License-Identifier: MIT
// The worked example's configuration document, byte for byte (the golden
// file of the document tests, without a line end).
#pragma once

#include <QByteArray>
#include <QFile>

namespace Kelvaron::LinkTest {

inline QByteArray workedExampleDocument()
{
    QFile file(KELVARON_WORKED_EXAMPLE);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("worked example missing: %s", KELVARON_WORKED_EXAMPLE);
    return file.readAll();
}

}  // namespace Kelvaron::LinkTest
