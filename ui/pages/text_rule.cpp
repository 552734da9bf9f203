// SPDX-License-Identifier: MIT
#include "ui/pages/text_rule.h"

namespace Kelvaron {

std::string textToRecord(const QString& text)
{
    // QString::toUtf8 would write '?' for an unpaired surrogate; one replacement
    // character for everything keeps the rule simple to state.
    QString clean = text;
    for (qsizetype i = 0; i < clean.size(); ++i) {
        const QChar c = clean.at(i);
        const bool pairedHigh = c.isHighSurrogate() && i + 1 < clean.size() && clean.at(i + 1).isLowSurrogate();
        if (pairedHigh)
            ++i;
        else if (c.isSurrogate() || c.isNull())
            clean[i] = QChar::ReplacementCharacter;
    }
    const QByteArray bytes = clean.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QString textFromRecord(const std::string& bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace Kelvaron
