// SPDX-License-Identifier: MIT
#include "ui/pages/value_warning.h"

#include "ui/pages/integer_rule.h"
#include "ui/pages/text_rule.h"

#include <QStringList>

namespace Kelvaron {

namespace {

// Four parts of one to three digits, each 0 to 255. The spaces the store keeps
// around the text are not counted.
bool isDottedIpv4(const QString& text)
{
    const QStringList parts = text.trimmed().split(u'.');
    if (parts.size() != 4)
        return false;
    for (const QString& part : parts) {
        if (part.isEmpty() || part.size() > 3)
            return false;
        for (const QChar c : part) {
            if (c < u'0' || c > u'9')
                return false;
        }
        if (part.toInt() > 255)
            return false;
    }
    return true;
}

}  // namespace

QString valueWarning(ValueCheck check, const QString& text)
{
    if (text.isEmpty())
        return {};
    switch (check) {
    case ValueCheck::None:
        return {};
    case ValueCheck::Ipv4:
        if (isDottedIpv4(text))
            return {};
        return QStringLiteral("Not an IPv4 address: four numbers from 0 to 255 with dots between, "
                              "as 192.168.1.10. The device may refuse it.");
    case ValueCheck::Port: {
        const std::int32_t port = integerRule(textToRecord(text));
        if (port >= 0 && port <= 65535)
            return {};
        return QStringLiteral("Port %1 is outside 0 to 65535. The device may refuse it.").arg(port);
    }
    }
    return {};
}

}  // namespace Kelvaron
