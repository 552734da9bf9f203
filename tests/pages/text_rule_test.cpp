// SPDX-License-Identifier: MIT
// The text rule: control text to record bytes and back, nothing lost or trimmed.
#include "ui/pages/text_rule.h"

#include <QtTest>

using namespace Kelvaron;

// Feeds rows of text through textToRecord and compares the resulting UTF-8 bytes, then takes the
// stored bytes back through textFromRecord. Text that cannot be carried is checked in one
// direction only, because a replacement character does not turn back into what it replaced.
class TextRuleTest : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QString() << QByteArray();
        QTest::newRow("spaces kept") << QStringLiteral("  10.0.0.1 ") << QByteArray("  10.0.0.1 ");
        QTest::newRow("quotes") << QStringLiteral("a'b\"c;") << QByteArray("a'b\"c;");
        QTest::newRow("latin") << QStringLiteral("Caf\u00e9") << QByteArray("Caf\xc3\xa9");
        // One character of four UTF-8 bytes, which QString holds as two UTF-16 units; the pair
        // must be encoded together.
        QTest::newRow("beyond the BMP") << QString::fromUtf8("\xf0\x9f\x93\xb6") << QByteArray("\xf0\x9f\x93\xb6");
    }

    void roundTrip()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        const std::string stored = textToRecord(text);
        QCOMPARE(QByteArray::fromStdString(stored), bytes);
        QCOMPARE(textFromRecord(stored), text);
    }

    // What a C string cannot carry becomes U+FFFD instead of cutting the text.
    void unrepresentableBecomesReplacement_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        // The explicit length of 3 keeps the zero inside the string; without it fromUtf16 would
        // stop after the a. The literals are split so that b is not read as another hexadecimal
        // digit of the escape.
        QTest::newRow("zero character") << QString::fromUtf16(u"a\0b", 3)
                                        << QByteArray("a\xef\xbf\xbd"
                                                      "b");
        QTest::newRow("unpaired surrogate") << QString::fromUtf16(u"a\xd800"
                                                                  "b")
                                            << QByteArray("a\xef\xbf\xbd"
                                                          "b");
    }

    void unrepresentableBecomesReplacement()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(QByteArray::fromStdString(textToRecord(text)), bytes);
    }

    void invalidStoredBytesShowAsReplacement()
    {
        // The byte 0xFF can occur nowhere in valid UTF-8.
        QCOMPARE(textFromRecord(std::string("a\xff"
                                            "b")),
                 QString::fromUtf16(u"a\xfffd"
                                    "b"));
    }
};

// Only strings are converted, so no application object is needed.
QTEST_APPLESS_MAIN(TextRuleTest)
#include "text_rule_test.moc"
