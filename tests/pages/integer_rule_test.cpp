// SPDX-License-Identifier: MIT
// The integer rule against its table and against the C library it imitates.
#include "integer_rule_cases.h"
#include "ui/pages/integer_rule.h"

#include <QtTest>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

using namespace Kelvaron;

namespace {

// The reference answer for readsLikeStrtol: the C library's base 10 reading, narrowed to 32 bits
// by saturating instead of wrapping. It takes a std::string because strtol needs a terminating
// zero.
std::int32_t strtolClamped(const std::string& text)
{
    errno = 0;
    const long value = std::strtol(text.c_str(), nullptr, 10);
    // With a 64-bit long, 2147483648 arrives here intact and is cut to 2147483647. Text beyond
    // long itself comes back from strtol as LONG_MAX or LONG_MIN, so it ends at the same limits.
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

}  // namespace

class IntegerRuleTest : public QObject {
    Q_OBJECT

private slots:
    // What strtol skips as white space depends on the locale, so it is fixed before the rows run.
    void initTestCase() { std::setlocale(LC_ALL, "C"); }

    void readsLikeStrtol_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("expected");
        // The shared table's shownAsSent is not used here; it concerns the page and not the
        // number.
        for (const auto& c : Test::integerRuleCases)
            QTest::newRow(c.typed) << QByteArray(c.typed) << int(c.stored);
        QTest::newRow("int32 max") << QByteArray("2147483647") << INT32_MAX;
        QTest::newRow("int32 max + 1") << QByteArray("2147483648") << INT32_MAX;
        QTest::newRow("int32 min") << QByteArray("-2147483648") << INT32_MIN;
        QTest::newRow("int32 min - 1") << QByteArray("-2147483649") << INT32_MIN;
        // Overflows a 64-bit long as well, so a rule that adds up digits in a wide integer without
        // a check would fail here.
        QTest::newRow("beyond long") << QByteArray("123456789012345678901234567890") << INT32_MAX;
        // Far more digits than the ten of the largest int32, yet a small value: overflow cannot be
        // judged by the length of the text.
        QTest::newRow("leading zeros") << QByteArray("000000000000000000042") << 42;
        QTest::newRow("every C space") << QByteArray(" \t\n\v\f\r7") << 7;
        QTest::newRow("sign alone") << QByteArray("-") << 0;
        // One sign is taken, then the minus is no digit, so nothing is converted and the result is
        // 0.
        QTest::newRow("two signs") << QByteArray("+-5") << 0;
        QTest::newRow("space after sign") << QByteArray("- 5") << 0;
        QTest::newRow("hex is not read") << QByteArray("0x1F") << 0;
        QTest::newRow("decimal point") << QByteArray("12.9") << 12;
        QTest::newRow("minus zero") << QByteArray("-0") << 0;
        // The literal is split so that the 5 does not become part of the hex escape before it.
        QTest::newRow("no-break space is not white") << QByteArray("\xc2\xa0"
                                                                   "5")
                                                     << 0;
        QTest::newRow("full-width digit") << QByteArray("\xef\xbc\x95") << 0;
    }

    void readsLikeStrtol()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, expected);
        const std::string bytes = text.toStdString();
        // The first check pins the value written in the row, the second shows that the C library
        // agrees with it.
        QCOMPARE(integerRule(bytes), expected);
        QCOMPARE(integerRule(bytes), strtolClamped(bytes));
    }

    // The rule takes a view, so it must stop at its end and not at a zero byte.
    void readsOnlyTheView()
    {
        // The view covers "12" while the digit 3 follows directly in memory; reading on to the
        // zero byte would give 12345.
        const std::string text = "12345";
        QCOMPARE(integerRule(std::string_view(text).substr(0, 2)), 12);
    }
};

QTEST_APPLESS_MAIN(IntegerRuleTest)
#include "integer_rule_test.moc"
