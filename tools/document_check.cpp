// SPDX-License-Identifier: MIT
#include "tools/document_check.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace Kelvaron::Simulator {

namespace {

// Tests one line in three stages, each needing the one before: raw bytes first, then JSON parsing,
// then a comparison with a fixed table of objects, members and value kinds. The table's first
// entry describes the document itself and the others its nested objects, so one routine checks
// every level. Problems travel up as text, where an empty string means no fault, and the first one
// found ends the check. Only a document that passes everything has its values read for the summary
// and the addresses.
enum class Kind { Text, Integer, Flag, Object };

struct Member {
    const char* key;
    Kind kind;
};

struct Schema {
    const char* object;  // "" for the document itself
    std::vector<Member> members;
};

// The entry for the document must stay first: it proves that the nested names hold objects before
// their own entries are checked. The table is built on the first call and lives until the program
// ends, so the reference stays valid.
const std::vector<Schema>& schemas()
{
    static const std::vector<Schema> all = {
        {"",
         {{"ethernet", Kind::Object},
          {"ethernet_out", Kind::Object},
          {"from", Kind::Text},
          {"lora", Kind::Object},
          {"rs232", Kind::Object},
          {"to", Kind::Text},
          {"wifi", Kind::Object}}},
        {"ethernet",
         {{"dhcp", Kind::Flag},
          {"dns", Kind::Text},
          {"gateway", Kind::Text},
          {"ip_address", Kind::Text},
          {"port", Kind::Integer},
          {"subnet", Kind::Text}}},
        {"ethernet_out",
         {{"dhcp", Kind::Flag},
          {"dns", Kind::Text},
          {"end_point", Kind::Text},
          {"gateway", Kind::Text},
          {"ip_address", Kind::Text},
          {"port", Kind::Integer},
          {"subnet", Kind::Text}}},
        {"lora",
         {{"air_rate", Kind::Text},
          {"baud_rate", Kind::Integer},
          {"channel", Kind::Text},
          {"end_point", Kind::Text},
          {"gateway_address", Kind::Text},
          {"port", Kind::Integer},
          {"tx_power", Kind::Integer}}},
        {"rs232",
         {{"baud_rate", Kind::Integer},
          {"data_bits", Kind::Integer},
          {"parity", Kind::Text},
          {"stop_bits", Kind::Integer}}},
        {"wifi",
         {{"dhcp", Kind::Flag},
          {"dns", Kind::Text},
          {"end_point", Kind::Text},
          {"gateway", Kind::Text},
          {"ip_address", Kind::Text},
          {"password", Kind::Text},
          {"port", Kind::Integer},
          {"ssid", Kind::Text},
          {"subnet", Kind::Text}}},
    };
    return all;
}

// JSON numbers arrive as doubles, so wholeness and range are tested on the double: 9600.0 passes,
// 9600.5 and 2147483648 do not.
bool isInt32(const QJsonValue& value)
{
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    return std::floor(number) == number && number >= std::numeric_limits<std::int32_t>::min()
           && number <= std::numeric_limits<std::int32_t>::max();
}

bool hasKind(const QJsonValue& value, Kind kind)
{
    switch (kind) {
    case Kind::Text:
        return value.isString();
    case Kind::Integer:
        return isInt32(value);
    case Kind::Flag:
        return value.isBool();
    case Kind::Object:
        return value.isObject();
    }
    return false;
}

const char* kindName(Kind kind)
{
    switch (kind) {
    case Kind::Text:
        return "a string";
    case Kind::Integer:
        return "a 32-bit integer";
    case Kind::Flag:
        return "a boolean";
    case Kind::Object:
        return "an object";
    }
    return "";
}

QString checkObject(const QJsonObject& object, const Schema& schema)
{
    // The prefix gives nested members their full path: a missing port reads "lora.port" inside
    // lora, while a missing lora reads just "lora".
    const QString prefix = *schema.object ? QString::fromLatin1(schema.object) + '.' : QString();
    for (const Member& member : schema.members) {
        const QString key = QString::fromLatin1(member.key);
        // Tested before the kind, since an absent key yields an undefined value that would
        // otherwise be reported as having the wrong type.
        if (!object.contains(key))
            return "missing member " + prefix + key;
        if (!hasKind(object.value(key), member.kind))
            return prefix + key + " is not " + kindName(member.kind);
    }
    // Every listed member is present by now, so a different count can only mean extra ones; the
    // names are searched only then.
    if (static_cast<std::size_t>(object.size()) != schema.members.size()) {
        for (const QString& key : object.keys()) {
            bool known = false;
            for (const Member& member : schema.members)
                known = known || key == QLatin1String(member.key);
            if (!known)
                return "unknown member " + prefix + key;
        }
    }
    return {};
}

}  // namespace

CheckResult checkConfigurationLine(std::string_view line)
{
    for (std::size_t i = 0; i < line.size(); ++i) {
        // Where char is signed, 0xC3 would read as -61 and slip under the limit without this cast.
        const auto byte = static_cast<unsigned char>(line[i]);
        if (byte > 0x7F)
            return {false, QString("byte 0x%1 at %2 is not 7-bit ASCII").arg(byte, 2, 16).arg(i), {}, {}};
        // JSON counts a carriage return as white space, so the parser would accept a line ended
        // with CR LF.
        if (byte == '\r')
            return {false, QString("carriage return at %1").arg(i), {}, {}};
    }
    QJsonParseError error;
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray(line.data(), static_cast<qsizetype>(line.size())), &error);
    if (document.isNull())
        return {false, QString("not JSON: %1 at %2").arg(error.errorString()).arg(error.offset), {}, {}};
    if (!document.isObject())
        return {false, "not a JSON object", {}, {}};

    const QJsonObject root = document.object();
    for (const Schema& schema : schemas()) {
        // A nested value is known to be an object here, because the document's own entry was
        // checked in the first round.
        const QJsonObject object = *schema.object ? root.value(schema.object).toObject() : root;
        if (QString problem = checkObject(object, schema); !problem.isEmpty())
            return {false, problem, {}, {}};
    }
    // The three values are filled in by one call, so a "%1" inside a network name is not taken for
    // a placeholder.
    const QString summary = QString("from %1 to %2, Wi-Fi \"%3\"")
                                .arg(root.value("from").toString(), root.value("to").toString(),
                                     root.value("wifi").toObject().value("ssid").toString());
    const auto address = [&root](const char* member) {
        return root.value(member).toObject().value("ip_address").toString();
    };
    const QString addresses = QString("Ethernet in %1, Ethernet out %2, Wi-Fi %3")
                                  .arg(address("ethernet"), address("ethernet_out"), address("wifi"));
    return {true, {}, summary, addresses};
}

}  // namespace Kelvaron::Simulator
