// SPDX-License-Identifier: MIT
#include "document/device_document.h"

#include "document/json_writer.h"

namespace Kelvaron {

namespace {

using Json::Value;

// The members every IP interface sends. Three keys differ from the field names:
// "subnet", "gateway" and "dhcp".
template <typename IpRecord>
Value::Object ipMembers(const IpRecord& c, bool dhcp)
{
    // `dhcp` is a parameter rather than read from `c`, so that a record type without a
    // dhcp_enabled field can use the template too.
    return {
        {"dhcp", dhcp},
        {"dns", c.dns},
        {"gateway", c.default_gateway},
        {"ip_address", c.ip_address},
        {"port", c.port},
        {"subnet", c.subnet_mask},
    };
}

Value ethernetInObject(const EthernetInConfig& c)
{
    return ipMembers(c, false);  // the input interface has no DHCP setting
}

Value ethernetOutObject(const EthernetOutConfig& c)
{
    // Starts from the six shared members. emplace leaves an existing key alone, so a key added
    // here must not also be in ipMembers, or its value here would be dropped.
    Value::Object members = ipMembers(c, c.dhcp_enabled);
    members.emplace("end_point", c.end_point);
    return members;
}

Value loraObject(const LoRaConfig& c)
{
    // Each field's type picks the Value constructor and so the JSON form: a std::string is sent
    // quoted, a 32-bit integer as bare digits.
    return Value::Object{
        {"air_rate", c.air_rate},
        {"baud_rate", c.baud_rate},
        {"channel", c.channel},
        {"end_point", c.end_point},
        {"gateway_address", c.gateway_address},
        {"port", c.port},
        {"tx_power", c.tx_power},
    };
}

Value rs232Object(const SerialConfig& c)
{
    return Value::Object{
        {"baud_rate", c.baud_rate},
        {"data_bits", c.data_bits},
        {"parity", c.parity},
        {"stop_bits", c.stop_bits},
    };
}

Value wifiObject(const WiFiConfig& c)
{
    Value::Object members = ipMembers(c, c.dhcp_enabled);
    members.emplace("end_point", c.end_point);
    // The passphrase is in clear here. configureLine masks it for the log by the keys "wifi" and
    // "password"; renaming this key alone would leave the real one in the log.
    members.emplace("password", c.password);
    members.emplace("ssid", c.ssid);
    return members;
}

}  // namespace

Json::Value deviceConfigDocument(const DeviceRecords& records, const std::string& from, const std::string& to)
{
    // The input interface goes under plain "ethernet". The map sorts the keys, so listing them in
    // another order here would not change the line sent.
    return Value::Object{
        {"ethernet", ethernetInObject(records.ethernetIn)},
        {"ethernet_out", ethernetOutObject(records.ethernetOut)},
        {"from", from},
        {"lora", loraObject(records.lora)},
        {"rs232", rs232Object(records.serial)},
        {"to", to},
        {"wifi", wifiObject(records.wifi)},
    };
}

std::string buildDeviceConfigJson(const DeviceRecords& records, const std::string& from, const std::string& to)
{
    return Json::dump(deviceConfigDocument(records, from, to));
}

}  // namespace Kelvaron
