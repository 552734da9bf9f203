// SPDX-License-Identifier: MIT
// Direct SQLite access for the tests: what "another program" does to
// settings.db, and reading a file back to show what the store left in it.
// A statement that cannot run throws, which fails the test.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Kelvaron::Test {

class RawDatabase {
public:
    explicit RawDatabase(const std::string& path)
    {
        sqlite3* db = nullptr;
        const int rc = sqlite3_open(path.c_str(), &db);
        db_.reset(db);
        if (rc != SQLITE_OK)
            throw std::runtime_error("open " + path + ": " + sqlite3_errmsg(db));
    }

    // Runs statements that must succeed.
    void exec(const std::string& sql)
    {
        char* error = nullptr;
        if (sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string message = error ? error : "?";
            sqlite3_free(error);
            throw std::runtime_error(sql + ": " + message);
        }
    }

    // Every row of a query, each value as text ("<NULL>" for NULL).
    std::vector<std::vector<std::string>> rows(const std::string& sql)
    {
        const auto statement = prepare(sql);
        sqlite3_stmt* raw = statement.get();
        std::vector<std::vector<std::string>> result;
        int rc;
        while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
            std::vector<std::string>& row = result.emplace_back();
            for (int i = 0; i < sqlite3_column_count(raw); ++i) {
                const auto* text = sqlite3_column_text(raw, i);
                row.push_back(text ? std::string(reinterpret_cast<const char*>(text),
                                                 static_cast<std::size_t>(sqlite3_column_bytes(raw, i)))
                                   : std::string("<NULL>"));
            }
        }
        if (rc != SQLITE_DONE)
            throw std::runtime_error(sql + ": " + sqlite3_errmsg(db_.get()));
        return result;
    }

    std::string value(const std::string& sql)
    {
        const auto all = rows(sql);
        return all.empty() || all.front().empty() ? std::string("<no row>") : all.front().front();
    }

    // The first column of the first row as text ("" for NULL); nullopt when there is no row.
    std::optional<std::string> text(const std::string& sql)
    {
        const auto statement = prepare(sql);
        if (sqlite3_step(statement.get()) != SQLITE_ROW)
            return std::nullopt;
        const unsigned char* bytes = sqlite3_column_text(statement.get(), 0);
        return bytes ? reinterpret_cast<const char*>(bytes) : "";
    }

    // Binds one text parameter and runs the statement.
    void execWithText(const std::string& sql, const std::string& value)
    {
        const auto statement = prepare(sql);
        sqlite3_bind_text(statement.get(), 1, value.c_str(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(statement.get()) != SQLITE_DONE)
            throw std::runtime_error(sql + ": " + sqlite3_errmsg(db_.get()));
    }

private:
    using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

    Statement prepare(const std::string& sql)
    {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(db_.get(), sql.c_str(), -1, &raw, nullptr) != SQLITE_OK)
            throw std::runtime_error(sql + ": " + sqlite3_errmsg(db_.get()));
        return Statement(raw, sqlite3_finalize);
    }

    struct Close {
        void operator()(sqlite3* db) const { sqlite3_close(db); }
    };
    std::unique_ptr<sqlite3, Close> db_;
};

// The whole file; nullopt when it cannot be read.
inline std::optional<std::string> readFileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFileBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out)
        throw std::runtime_error("write " + path.string());
}

}  // namespace Kelvaron::Test
