// SPDX-License-Identifier: MIT
// Each record kind described once: its table, its columns in order with their
// kind and record member, and its no-row message. The statements and the one
// generic save and load are built from these descriptions.
#pragma once

#include "store/records.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Kelvaron {

enum class ColumnKind {
    Text,
    SealedText,  // text kept in the file only in sealed form (the Wi-Fi passphrase)
    Int32,
    Flag,
};

// The longest text a record field may hold in the file, in bytes: a save
// refuses a longer one, and a load fails on one another program wrote.
inline constexpr std::size_t maxTextBytes = std::size_t{1} << 20;

template <class Record>
struct Column {
    std::string_view name;
    ColumnKind kind;
    std::string Record::*text = nullptr;     // Text, SealedText
    std::int32_t Record::*number = nullptr;  // Int32
    bool Record::*flag = nullptr;            // Flag
};

template <class Record>
constexpr Column<Record> textColumn(std::string_view name, std::string Record::*member)
{
    return {name, ColumnKind::Text, member, nullptr, nullptr};
}

template <class Record>
constexpr Column<Record> sealedTextColumn(std::string_view name, std::string Record::*member)
{
    return {name, ColumnKind::SealedText, member, nullptr, nullptr};
}

template <class Record>
constexpr Column<Record> int32Column(std::string_view name, std::int32_t Record::*member)
{
    return {name, ColumnKind::Int32, nullptr, member, nullptr};
}

template <class Record>
constexpr Column<Record> flagColumn(std::string_view name, bool Record::*member)
{
    return {name, ColumnKind::Flag, nullptr, nullptr, member};
}

template <class Record>
struct Table {
    std::string_view name;
    std::span<const Column<Record>> columns;  // after id, in order
    std::string_view noRowMessage;            // the whole line, line end included
};

namespace Tables {

using EI = EthernetInConfig;
inline constexpr Column<EI> ethernetInColumns[] = {
    textColumn("ip_address", &EI::ip_address),
    textColumn("subnet_mask", &EI::subnet_mask),
    textColumn("default_gateway", &EI::default_gateway),
    textColumn("dns", &EI::dns),
    int32Column("port", &EI::port),
};

using EO = EthernetOutConfig;
inline constexpr Column<EO> ethernetOutColumns[] = {
    textColumn("ip_address", &EO::ip_address),
    textColumn("subnet_mask", &EO::subnet_mask),
    textColumn("default_gateway", &EO::default_gateway),
    textColumn("dns", &EO::dns),
    flagColumn("dhcp_enabled", &EO::dhcp_enabled),
    textColumn("end_point", &EO::end_point),
    int32Column("port", &EO::port),
};

using WF = WiFiConfig;
inline constexpr Column<WF> wifiColumns[] = {
    textColumn("ip_address", &WF::ip_address),
    textColumn("subnet_mask", &WF::subnet_mask),
    textColumn("default_gateway", &WF::default_gateway),
    textColumn("dns", &WF::dns),
    textColumn("ssid", &WF::ssid),
    sealedTextColumn("password", &WF::password),
    flagColumn("dhcp_enabled", &WF::dhcp_enabled),
    textColumn("end_point", &WF::end_point),
    int32Column("port", &WF::port),
};

using LR = LoRaConfig;
inline constexpr Column<LR> loraColumns[] = {
    textColumn("gateway_address", &LR::gateway_address),
    textColumn("channel", &LR::channel),
    int32Column("tx_power", &LR::tx_power),
    int32Column("baud_rate", &LR::baud_rate),
    textColumn("air_rate", &LR::air_rate),
    textColumn("end_point", &LR::end_point),
    int32Column("port", &LR::port),
};

using SR = SerialConfig;
inline constexpr Column<SR> serialColumns[] = {
    int32Column("baud_rate", &SR::baud_rate),
    int32Column("data_bits", &SR::data_bits),
    textColumn("parity", &SR::parity),
    int32Column("stop_bits", &SR::stop_bits),
};

inline constexpr Table<EthernetInConfig> ethernetInTable{"ethernet_in_config", ethernetInColumns,
                                                         "No Ethernet config found.\n"};
inline constexpr Table<EthernetOutConfig> ethernetOutTable{"ethernet_config", ethernetOutColumns,
                                                           "No Ethernet config found.\n"};
inline constexpr Table<WiFiConfig> wifiTable{"wifi_config", wifiColumns, "No WiFi config found.\n"};
inline constexpr Table<LoRaConfig> loraTable{"lora_config", loraColumns, "No LoRa config found.\n"};
inline constexpr Table<SerialConfig> serialTable{"serial_config", serialColumns, "No config found.\n"};

}  // namespace Tables

// The three statements of a table.
template <class Record>
std::string createStatement(const Table<Record>& table)
{
    std::string sql =
        "CREATE TABLE IF NOT EXISTS " + std::string(table.name) + " (id INTEGER PRIMARY KEY CHECK (id = 1)";
    for (const auto& column : table.columns) {
        const bool isText = column.kind == ColumnKind::Text || column.kind == ColumnKind::SealedText;
        sql += ", " + std::string(column.name) + (isText ? " TEXT NOT NULL" : " INTEGER NOT NULL");
    }
    return sql + ");";
}

// What a save does with the sealed columns of a row that exists.
enum class SealedColumns {
    Replace,  // written like every other column
    Keep,     // left as they are; only a new row takes the bound value
};

template <class Record>
std::string upsertStatement(const Table<Record>& table, SealedColumns sealed = SealedColumns::Replace)
{
    std::string names = "id";
    std::string values = "1";
    std::string updates;
    for (const auto& column : table.columns) {
        const std::string name(column.name);
        names += ", " + name;
        values += ", ?";
        if (sealed == SealedColumns::Keep && column.kind == ColumnKind::SealedText)
            continue;
        updates += (updates.empty() ? "" : ", ") + name + "=excluded." + name;
    }
    return "INSERT INTO " + std::string(table.name) + " (" + names + ") VALUES (" + values
           + ") ON CONFLICT(id) DO UPDATE SET " + updates + ";";
}

template <class Record>
std::string selectStatement(const Table<Record>& table)
{
    std::string names;
    for (const auto& column : table.columns)
        names += (names.empty() ? "" : ", ") + std::string(column.name);
    return "SELECT " + names + " FROM " + std::string(table.name) + " WHERE id = 1;";
}

// The select of the columns marked in `held` alone (a table of an earlier
// version lacks some); with none, the key alone, so that the row is still seen.
template <class Record>
std::string selectStatement(const Table<Record>& table, const std::vector<bool>& held)
{
    std::string names;
    for (std::size_t i = 0; i < table.columns.size(); ++i)
        if (held[i])
            names += (names.empty() ? "" : ", ") + std::string(table.columns[i].name);
    return "SELECT " + (names.empty() ? std::string("id") : names) + " FROM " + std::string(table.name)
           + " WHERE id = 1;";
}

}  // namespace Kelvaron
