// SPDX-License-Identifier: MIT
#include "link/natural_order.h"

#include <algorithm>

namespace Kelvaron {

namespace {

// The run of digits at `at`, as a number without its leading zeros.
QStringView digitsAt(const QString& text, qsizetype& at)
{
    // The caller's cursor ends up behind the whole run, leading zeros included.
    const qsizetype start = at;
    while (at < text.size() && text[at].isDigit())
        ++at;
    QStringView digits = QStringView(text).mid(start, at - start);
    // The last digit stays, so "000" becomes "0" and not an empty run.
    while (digits.size() > 1 && digits.front() == '0')
        digits = digits.mid(1);
    return digits;
}

}  // namespace

bool naturallyBefore(const QString& a, const QString& b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            const QStringView x = digitsAt(a, i);
            const QStringView y = digitsAt(b, j);
            // Without leading zeros the longer run is the larger number, so nothing is converted
            // and no length can overflow: 2 comes before 10.
            if (x.size() != y.size())
                return x.size() < y.size();
            if (const int order = x.compare(y); order != 0)
                return order < 0;
            continue;
        }
        const QChar x = a[i].toCaseFolded();
        const QChar y = b[j].toCaseFolded();
        if (x != y)
            return x < y;
        ++i;
        ++j;
    }
    // What remains is compared, not the full lengths, as zeros may differ: "a01" and "a1b" both
    // have three characters, but 0 against 1 remain, so "a01" comes first.
    return a.size() - i < b.size() - j;
}

QStringList inNaturalOrder(QStringList names)
{
    std::stable_sort(names.begin(), names.end(), naturallyBefore);
    return names;
}

}  // namespace Kelvaron
