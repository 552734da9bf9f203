// SPDX-License-Identifier: MIT
// The order of the Windows port list: COM ports as the registry gives them,
// sorted so that numbers count as numbers.
#include "link/natural_order.h"

#include <QtTest>

using Kelvaron::inNaturalOrder;

// Runs inNaturalOrder over a table of port-name lists and compares each result with the exact list
// expected. Qt Test calls order_data() to fill the table, then order() for each row, so a new case
// needs only a new row.
class NaturalOrderTest : public QObject {
    Q_OBJECT
private slots:
    void order_data();
    void order();
};

void NaturalOrderTest::order_data()
{
    QTest::addColumn<QStringList>("given");
    QTest::addColumn<QStringList>("sorted");
    QTest::newRow("numbers as numbers") << QStringList{"COM10", "COM2", "COM1", "COM3"}
                                        << QStringList{"COM1", "COM2", "COM3", "COM10"};
    QTest::newRow("beyond one hundred") << QStringList{"COM100", "COM20", "COM9"}
                                        << QStringList{"COM9", "COM20", "COM100"};
    QTest::newRow("case does not count") << QStringList{"com4", "COM3", "Com5"} << QStringList{"COM3", "com4", "Com5"};
    // COM010 counts as 10 and so follows COM9, where plain text would put its 0 first.
    QTest::newRow("leading zeros") << QStringList{"COM010", "COM9", "COM01"} << QStringList{"COM01", "COM9", "COM010"};
    QTest::newRow("a name before its longer kin")
        << QStringList{"COM1A", "COM1", "COM"} << QStringList{"COM", "COM1", "COM1A"};
    // No prefix gets a place of its own: CNCA0 precedes COM7 because N sorts before O.
    QTest::newRow("other names by their text")
        << QStringList{"USB2", "CNCA0", "COM7", "CNCB0"} << QStringList{"CNCA0", "CNCB0", "COM7", "USB2"};
    // The names compare as equal, so this row needs a stable sort.
    QTest::newRow("equal names keep their order") << QStringList{"COM2", "com2"} << QStringList{"COM2", "com2"};
    QTest::newRow("none") << QStringList{} << QStringList{};
}

void NaturalOrderTest::order()
{
    QFETCH(QStringList, given);
    QFETCH(QStringList, sorted);
    QCOMPARE(inNaturalOrder(given), sorted);
}

QTEST_GUILESS_MAIN(NaturalOrderTest)
#include "natural_order_test.moc"
