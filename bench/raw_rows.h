// SPDX-License-Identifier: MIT
// The floors of the store figures: the same rows read and written straight on the
// sqlite3 C API, with nothing of ours in between. Each table is described once by
// its name and columns; its three statements are built from that.
#pragma once

#include "store/records.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

namespace Kelvaron::Bench {

// Saves and loads one configuration row per table, with a list of columns driving the SQL text,
// the binding and the reading. A save turns a config struct into a RawRow with rowOf, then passes
// it to rawSave with the table's create and upsert text; rawLoad runs the select text and gives
// back a RawRow of the same shape. Nothing but position links a value to its column, so the column
// list, rowOf and the SQL must keep one order. A failed open, prepare or step aborts the process,
// so a caller never gets a partial result.
struct RawTable {
    std::string name;
    std::vector<std::pair<std::string, bool>> columns;  // name, is text

    std::string createSql() const
    {
        // The CHECK lets no id but 1 in, so the table holds at most one row and the upsert always
        // meets the same key.
        std::string sql = "CREATE TABLE IF NOT EXISTS " + name + " (id INTEGER PRIMARY KEY CHECK (id = 1)";
        for (const auto& [column, text] : columns)
            sql += ", " + column + (text ? " TEXT NOT NULL" : " INTEGER NOT NULL");
        return sql + ");";
    }
    std::string upsertSql() const
    {
        // The id is the literal 1 and takes no placeholder, so the first `?` belongs to the first
        // column. For serialTable this gives VALUES (1, ?, ?, ?, ?) and a SET list starting
        // baud_rate=excluded.baud_rate, where excluded is the row that could not be inserted. At
        // least one column is needed, or the SET list is empty and the SQL invalid.
        std::string names = "id", params = "1", updates;
        for (const auto& [column, text] : columns) {
            names += ", " + column;
            params += ", ?";
            updates += (updates.empty() ? "" : ", ") + column + "=excluded." + column;
        }
        return "INSERT INTO " + name + " (" + names + ") VALUES (" + params + ") ON CONFLICT(id) DO UPDATE SET "
               + updates + ";";
    }
    std::string selectSql() const
    {
        std::string names;
        for (const auto& column : columns)
            names += (names.empty() ? "" : ", ") + column.first;
        return "SELECT " + names + " FROM " + name + " WHERE id = 1;";
    }
};

using RawValue = std::variant<std::string, std::int32_t>;
using RawRow = std::vector<RawValue>;

// The order here must match the rowOf overload for the same config, and each flag the type it puts
// there: true for a string, false for an integer.
inline const RawTable ethernetInTable{
    "ethernet_in_config",
    {{"ip_address", true}, {"subnet_mask", true}, {"default_gateway", true}, {"dns", true}, {"port", false}}};
inline const RawTable ethernetOutTable{"ethernet_config",
                                       {{"ip_address", true},
                                        {"subnet_mask", true},
                                        {"default_gateway", true},
                                        {"dns", true},
                                        {"dhcp_enabled", false},
                                        {"end_point", true},
                                        {"port", false}}};
inline const RawTable wifiTable{"wifi_config",
                                {{"ip_address", true},
                                 {"subnet_mask", true},
                                 {"default_gateway", true},
                                 {"dns", true},
                                 {"ssid", true},
                                 {"password", true},
                                 {"dhcp_enabled", false},
                                 {"end_point", true},
                                 {"port", false}}};
inline const RawTable loraTable{"lora_config",
                                {{"gateway_address", true},
                                 {"channel", true},
                                 {"tx_power", false},
                                 {"baud_rate", false},
                                 {"air_rate", true},
                                 {"end_point", true},
                                 {"port", false}}};
inline const RawTable serialTable{"serial_config",
                                  {{"baud_rate", false}, {"data_bits", false}, {"parity", true}, {"stop_bits", false}}};

inline RawRow rowOf(const EthernetInConfig& c)
{
    return {c.ip_address, c.subnet_mask, c.default_gateway, c.dns, c.port};
}
inline RawRow rowOf(const EthernetOutConfig& c)
{
    return {c.ip_address, c.subnet_mask, c.default_gateway, c.dns, std::int32_t(c.dhcp_enabled), c.end_point, c.port};
}
// `password` is the column's value: the sealed form when the row should match a save.
inline RawRow rowOf(const WiFiConfig& c, const std::string& password)
{
    // The password comes from the argument, not from `c`, and sits at index 5, as in wifiTable, so
    // it binds to parameter 6.
    return {c.ip_address, c.subnet_mask, c.default_gateway, c.dns, c.ssid, password, std::int32_t(c.dhcp_enabled),
            c.end_point,  c.port};
}
inline RawRow rowOf(const LoRaConfig& c)
{
    return {c.gateway_address, c.channel, c.tx_power, c.baud_rate, c.air_rate, c.end_point, c.port};
}
inline RawRow rowOf(const SerialConfig& c) { return {c.baud_rate, c.data_bits, c.parity, c.stop_bits}; }

class RawDb {
public:
    explicit RawDb(const std::string& path)
    {
        if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK)
            std::abort();
    }
    ~RawDb() { sqlite3_close(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;
    sqlite3* get() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

// Owns one prepared statement. It must be destroyed before its connection, since sqlite3_close
// refuses to close while a statement is still open.
class RawStatement {
public:
    RawStatement(sqlite3* db, const std::string& sql)
    {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt_, nullptr) != SQLITE_OK)
            std::abort();
    }
    ~RawStatement() { sqlite3_finalize(stmt_); }
    RawStatement(const RawStatement&) = delete;
    RawStatement& operator=(const RawStatement&) = delete;
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Open, create, upsert, close: what one save has to do at the least.
inline void rawSave(const std::string& path, const std::string& create, const std::string& upsert, const RawRow& row)
{
    // Declared before the statement, so it is destroyed after it.
    RawDb db(path);
    if (sqlite3_exec(db.get(), create.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        std::abort();
    // Prepared only after the create has run, because preparing looks up the table and fails if it
    // does not exist.
    RawStatement stmt(db.get(), upsert);
    for (std::size_t i = 0; i < row.size(); ++i) {
        // Parameters count from 1, while row indexes and result columns count from 0.
        const int param = int(i) + 1;
        // SQLITE_STATIC makes SQLite use the string's own memory without a copy, so `row` must
        // stay unchanged until the step is done.
        if (const auto* text = std::get_if<std::string>(&row[i]))
            sqlite3_bind_text(stmt.get(), param, text->c_str(), -1, SQLITE_STATIC);
        else
            sqlite3_bind_int(stmt.get(), param, std::get<std::int32_t>(row[i]));
    }
    if (sqlite3_step(stmt.get()) != SQLITE_DONE)
        std::abort();
}

// Open, prepare, step, read every column, finalize, close: what one load has to do.
inline RawRow rawLoad(const std::string& path, const RawTable& table, const std::string& select)
{
    // `select` has to be this table's selectSql(), as the loop below reads results by the table's
    // column positions. The row must have been saved before: a missing table aborts in the
    // prepare, a missing row at the step.
    RawDb db(path);
    RawStatement stmt(db.get(), select);
    if (sqlite3_step(stmt.get()) != SQLITE_ROW)
        std::abort();
    RawRow row;
    row.reserve(table.columns.size());
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        if (table.columns[i].second) {
            // The pointer belongs to the statement and dies with it, so the text is copied into
            // the row; a NULL becomes an empty string.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), int(i)));
            row.emplace_back(std::string(text ? text : ""));
        } else {
            row.emplace_back(std::int32_t(sqlite3_column_int(stmt.get(), int(i))));
        }
    }
    return row;
}

}  // namespace Kelvaron::Bench
