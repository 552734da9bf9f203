// SPDX-License-Identifier: MIT
// The five record kinds as the tests see them (store, reliability and fuzz
// targets alike): table, the diagnostic for a table without row 1, store
// operations, every field in column order and two differently filled records.
// This listing is the tests' own, independent of the store's, so a store that
// forgets or reorders a column disagrees with it.
#pragma once

#include "store/records.h"
#include "store/settings_store.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace Kelvaron::Test {

// Maps each record type to its table, its store functions and its fields in column order, so a
// test written once as a template can run over all the kinds. The primary template is only
// declared, so using a type without a specialization fails to compile. makeRecord, serialize and
// columnsOf reach a record through `fields` alone, which makes the order of the visit calls the
// column order they work with. forEachKind takes its types from AllRecords, so a new kind needs
// both a specialization and an entry in that tuple.
template <class Record>
struct RecordKind;

// Each `fields` calls visit(column name, field) for every field in column order;
// the field is a std::string, std::int32_t or bool (a flag). sample(n) gives a
// differently filled record for each of n = 1, 2 and 3.

template <>
struct RecordKind<EthernetInConfig> {
    static constexpr const char* table = "ethernet_in_config";
    // The outgoing Ethernet kind expects this same text, so the message alone does not tell which
    // of the two tables had no row.
    static constexpr const char* noRowMessage = "No Ethernet config found.\n";
    static bool save(const std::string& p, const EthernetInConfig& r) { return saveEthernetInConfig(p, r); }
    static bool load(const std::string& p, EthernetInConfig& r, bool quiet)
    {
        return loadEthernetInConfig(p, r, quiet);
    }
    static SaveReport saveReported(const std::string& p, const EthernetInConfig& r)
    {
        return saveEthernetInConfigReported(p, r);
    }
    static LoadReport loadReported(const std::string& p, EthernetInConfig& r, bool quiet)
    {
        return loadEthernetInConfigReported(p, r, quiet);
    }
    static EthernetInConfig sample(int n)
    {
        return {"10.0.0." + std::to_string(n), "255.255.255.0", "10.0.0.254", "8.8.8.8", 5000 + n};
    }
    // R is deduced as a const or a plain record, so serialize can read through this listing and
    // makeRecord can write through it.
    template <class R, class Visit>
    static void fields(R& r, Visit&& visit)
    {
        visit("ip_address", r.ip_address);
        visit("subnet_mask", r.subnet_mask);
        visit("default_gateway", r.default_gateway);
        visit("dns", r.dns);
        visit("port", r.port);
    }
};

template <>
struct RecordKind<EthernetOutConfig> {
    // The table of the outgoing kind has no "out" in its name, while that of the incoming kind has
    // "in"; the two are easy to mix up.
    static constexpr const char* table = "ethernet_config";
    static constexpr const char* noRowMessage = "No Ethernet config found.\n";
    static bool save(const std::string& p, const EthernetOutConfig& r) { return saveEthernetOutConfig(p, r); }
    static bool load(const std::string& p, EthernetOutConfig& r, bool quiet)
    {
        return loadEthernetOutConfig(p, r, quiet);
    }
    static SaveReport saveReported(const std::string& p, const EthernetOutConfig& r)
    {
        return saveEthernetOutConfigReported(p, r);
    }
    static LoadReport loadReported(const std::string& p, EthernetOutConfig& r, bool quiet)
    {
        return loadEthernetOutConfigReported(p, r, quiet);
    }
    static EthernetOutConfig sample(int n)
    {
        return {"192.168.1." + std::to_string(n), "255.255.0.0", "192.168.1.1", "1.1.1.1", n % 2 == 1,
                "collector-" + std::to_string(n), 8000 + n};
    }
    template <class R, class Visit>
    static void fields(R& r, Visit&& visit)
    {
        visit("ip_address", r.ip_address);
        visit("subnet_mask", r.subnet_mask);
        visit("default_gateway", r.default_gateway);
        visit("dns", r.dns);
        visit("dhcp_enabled", r.dhcp_enabled);
        visit("end_point", r.end_point);
        visit("port", r.port);
    }
};

template <>
struct RecordKind<WiFiConfig> {
    static constexpr const char* table = "wifi_config";
    static constexpr const char* noRowMessage = "No WiFi config found.\n";
    static bool save(const std::string& p, const WiFiConfig& r) { return saveWiFiConfig(p, r); }
    static bool load(const std::string& p, WiFiConfig& r, bool quiet) { return loadWiFiConfig(p, r, quiet); }
    static SaveReport saveReported(const std::string& p, const WiFiConfig& r) { return saveWiFiConfigReported(p, r); }
    static LoadReport loadReported(const std::string& p, WiFiConfig& r, bool quiet)
    {
        return loadWiFiConfigReported(p, r, quiet);
    }
    static WiFiConfig sample(int n)
    {
        return {
            "172.16.0." + std::to_string(n),    "255.240.0.0", "172.16.0.1", "9.9.9.9", "plant-" + std::to_string(n),
            "pass phrase " + std::to_string(n), n % 2 == 1,    "mqtt.local", 1883 + n};
    }
    template <class R, class Visit>
    static void fields(R& r, Visit&& visit)
    {
        visit("ip_address", r.ip_address);
        visit("subnet_mask", r.subnet_mask);
        visit("default_gateway", r.default_gateway);
        visit("dns", r.dns);
        visit("ssid", r.ssid);
        visit("password", r.password);
        visit("dhcp_enabled", r.dhcp_enabled);
        visit("end_point", r.end_point);
        visit("port", r.port);
    }
};

template <>
struct RecordKind<LoRaConfig> {
    static constexpr const char* table = "lora_config";
    static constexpr const char* noRowMessage = "No LoRa config found.\n";
    static bool save(const std::string& p, const LoRaConfig& r) { return saveLoRaConfig(p, r); }
    static bool load(const std::string& p, LoRaConfig& r, bool quiet) { return loadLoRaConfig(p, r, quiet); }
    static SaveReport saveReported(const std::string& p, const LoRaConfig& r) { return saveLoRaConfigReported(p, r); }
    static LoadReport loadReported(const std::string& p, LoRaConfig& r, bool quiet)
    {
        return loadLoRaConfigReported(p, r, quiet);
    }
    static LoRaConfig sample(int n)
    {
        // The channel is text with a leading zero, "02" for n = 2, which would be lost if it were
        // kept as a number. The port is negative, -2 for n = 2, so the sign has to survive as
        // well; the power is then 22 and the baud rate 19200.
        return {"gw-" + std::to_string(n), "0" + std::to_string(n), 20 + n, 9600 * n, "2.4k", "lora.sink", -n};
    }
    template <class R, class Visit>
    static void fields(R& r, Visit&& visit)
    {
        visit("gateway_address", r.gateway_address);
        visit("channel", r.channel);
        visit("tx_power", r.tx_power);
        visit("baud_rate", r.baud_rate);
        visit("air_rate", r.air_rate);
        visit("end_point", r.end_point);
        visit("port", r.port);
    }
};

template <>
struct RecordKind<SerialConfig> {
    static constexpr const char* table = "serial_config";
    static constexpr const char* noRowMessage = "No config found.\n";
    static bool save(const std::string& p, const SerialConfig& r) { return saveSerialConfig(p, r); }
    static bool load(const std::string& p, SerialConfig& r, bool quiet) { return loadSerialConfig(p, r, quiet); }
    static SaveReport saveReported(const std::string& p, const SerialConfig& r)
    {
        return saveSerialConfigReported(p, r);
    }
    static LoadReport loadReported(const std::string& p, SerialConfig& r, bool quiet)
    {
        return loadSerialConfigReported(p, r, quiet);
    }
    // n divides the baud rate, so it must not be 0. sample(2) gives 57600, 6, EVEN and 2;
    // sample(3) gives 38400, 5, ODD and 3.
    static SerialConfig sample(int n) { return {115200 / n, 8 - n, n % 2 ? "ODD" : "EVEN", n}; }
    template <class R, class Visit>
    static void fields(R& r, Visit&& visit)
    {
        visit("baud_rate", r.baud_rate);
        visit("data_bits", r.data_bits);
        visit("parity", r.parity);
        visit("stop_bits", r.stop_bits);
    }
};

using AllRecords = std::tuple<EthernetInConfig, EthernetOutConfig, WiFiConfig, LoRaConfig, SerialConfig>;

// Calls f(Record{}) once for each kind.
template <class F>
void forEachKind(F&& f)
{
    // The comma fold makes the calls in tuple order. Each f gets a value-initialized record whose
    // main use is its type, which a generic lambda can take with decltype.
    std::apply([&](auto... records) { (f(records), ...); }, AllRecords{});
}

// A record whose every field comes from one function of (column index, column name):
// text(i, name) for texts, number(i, name) for int32 fields and flags (odd = true).
template <class Record, class Text, class Number>
Record makeRecord(Text&& text, Number&& number)
{
    Record r;
    int index = 0;
    RecordKind<Record>::fields(r, [&](const char* name, auto& field) {
        using Field = std::decay_t<decltype(field)>;
        // decay_t strips the reference, so the type comparisons see the plain field type. The
        // choice must be made at compile time, since assigning a text to an int32 field would not
        // compile. Whatever is neither text nor bool falls to the last branch.
        if constexpr (std::is_same_v<Field, std::string>)
            field = text(index, name);
        else if constexpr (std::is_same_v<Field, bool>)
            field = (number(index, name) & 1) != 0;
        else
            field = static_cast<std::int32_t>(number(index, name));
        // One index counts all the fields, whatever their type. For LoRaConfig, text is asked for
        // columns 0, 1, 4 and 5, and number for 2, 3 and 6.
        ++index;
    });
    return r;
}

// Every field of a record, exactly (texts with their length), for comparisons.
template <class Record>
std::string serialize(const Record& record)
{
    // Built as name=value parts, each ended by "; ", the last one too. sample(2) of SerialConfig
    // gives: baud_rate=57600; data_bits=6; parity=4:"EVEN"; stop_bits=2;
    std::string out;
    RecordKind<Record>::fields(record, [&](const char* name, const auto& field) {
        using Field = std::decay_t<decltype(field)>;
        out += name;
        out += '=';
        // The byte count before a text keeps apart values that would look alike when printed, such
        // as one with a quote or a zero byte inside.
        if constexpr (std::is_same_v<Field, std::string>)
            out += std::to_string(field.size()) + ":\"" + field + "\"";
        else if constexpr (std::is_same_v<Field, bool>)
            out += field ? "true" : "false";
        else
            out += std::to_string(field);
        out += "; ";
    });
    return out;
}

// The column names of a kind, in order, and whether each holds text.
struct Column {
    std::string name;
    // False for flags as well as for int32 fields, so it does not tell those two apart.
    bool text;
};

// The record here exists only to be walked: the visitor uses each field's type and never reads its
// value.
template <class Record>
std::vector<Column> columnsOf()
{
    std::vector<Column> columns;
    Record r;
    RecordKind<Record>::fields(r, [&](const char* name, auto& field) {
        columns.push_back({name, std::is_same_v<std::decay_t<decltype(field)>, std::string>});
    });
    return columns;
}

}  // namespace Kelvaron::Test
