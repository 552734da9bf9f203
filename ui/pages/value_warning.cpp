// SPDX-License-Identifier: MIT
#include "ui/pages/value_warning.h"

#include "ui/pages/integer_rule.h"
#include "ui/pages/text_rule.h"

#include <QStringList>

#include <algorithm>
#include <string>
#include <utility>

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

// White space as the integer rule skips it (the C locale's).
bool isCSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The leading integer of the text is beyond 32 bits: the rule sent the limit.
bool beyond32Bits(const std::string& text)
{
    std::size_t at = 0;
    while (at < text.size() && isCSpace(text[at]))
        ++at;
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        ++at;
    while (at < text.size() && text[at] == '0')
        ++at;
    std::string digits;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9')
        digits += text[at++];
    if (digits.size() != 10)
        return digits.size() > 10;
    return digits > (negative ? "2147483648" : "2147483647");
}

// The number sent unless the text already reads as exactly that number.
QString integerWarning(const std::string& text, std::int32_t value)
{
    if (plainWholeNumber(text))
        return {};
    if (beyond32Bits(text))
        return QStringLiteral("Too %1 for a 32-bit number: will be sent as %2.")
            .arg(value < 0 ? QStringLiteral("small") : QStringLiteral("big"))
            .arg(value);
    return QStringLiteral("Not a plain whole number: will be sent as %1.").arg(value);
}

QString portWarning(const QString& text)
{
    const std::string stored = textToRecord(text);
    const std::int32_t port = integerRule(stored);
    QStringList said;
    if (const QString reading = integerWarning(stored, port); !reading.isEmpty())
        said << reading;
    if (port < 0 || port > 65535)
        said << QStringLiteral("Port %1 is outside 0 to 65535. The device may refuse it.").arg(port);
    return said.join(u' ');
}

// Wi-Fi names are octet strings of at most 32 octets; the device gets the
// UTF-8 bytes. The technician counts characters: the bytes are named only
// when they are more than the characters.
QString ssidWarning(const QString& text)
{
    const std::size_t bytes = textToRecord(text).size();
    if (bytes <= 32)
        return {};
    const qsizetype characters = text.toUcs4().size();
    const QString length = std::cmp_equal(characters, bytes)
                               ? QStringLiteral("%1 characters").arg(characters)
                               : QStringLiteral("%1 characters, which take %2 bytes").arg(characters).arg(bytes);
    return QStringLiteral("The SSID has %1; Wi-Fi allows at most 32 bytes (32 plain letters or digits). "
                          "The device may refuse it or cut it.")
        .arg(length);
}

bool isAscii(const std::string& bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool isHexDigits(const std::string& bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
}

// WPA takes a passphrase of 8 to 63 characters, or the 256-bit key itself as
// 64 hexadecimal digits. Devices count the bytes, so a non-ASCII passphrase is
// measured in UTF-8 bytes, and said so beside the characters typed.
QString passphraseWarning(const QString& text)
{
    const std::string bytes = textToRecord(text);
    const std::size_t length = bytes.size();
    if ((length >= 8 && length <= 63) || (length == 64 && isHexDigits(bytes)))
        return {};
    const qsizetype characters = text.toUcs4().size();
    const QString measure =
        isAscii(bytes)
            ? QStringLiteral("%1 characters").arg(length)
            : QStringLiteral("%1 characters, which the device counts as %2 bytes").arg(characters).arg(length);
    return QStringLiteral("A WPA passcode has 8 to 63 characters; this one has %1. The device may refuse it.")
        .arg(measure);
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
    case ValueCheck::Port:
        return portWarning(text);
    case ValueCheck::Ssid:
        return ssidWarning(text);
    case ValueCheck::WpaPassphrase:
        return passphraseWarning(text);
    }
    return {};
}

}  // namespace Kelvaron
