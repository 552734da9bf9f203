// SPDX-License-Identifier: MIT
// A small JSON value: just what the device configuration document needs
// (text, 32-bit integer, boolean and object).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace Kelvaron::Json {

class Value {
public:
    // Members are kept in ascending order of their keys, compared byte by byte as
    // unsigned values: std::string compares through char_traits<char>, which
    // orders chars as unsigned char. The order of insertion plays no part.
    using Object = std::map<std::string, Value>;

    Value(std::string text) : data_(std::move(text)) { }
    Value(const char* text) : data_(std::string(text)) { }  // not the bool overload
    Value(std::int32_t number) : data_(number) { }
    Value(bool flag) : data_(flag) { }
    Value(Object members) : data_(std::move(members)) { }

    bool isText() const { return std::holds_alternative<std::string>(data_); }
    bool isNumber() const { return std::holds_alternative<std::int32_t>(data_); }
    bool isBool() const { return std::holds_alternative<bool>(data_); }
    bool isObject() const { return std::holds_alternative<Object>(data_); }

    // Each accessor requires the matching kind (std::bad_variant_access otherwise).
    const std::string& text() const { return std::get<std::string>(data_); }
    std::int32_t number() const { return std::get<std::int32_t>(data_); }
    bool flag() const { return std::get<bool>(data_); }
    const Object& members() const { return std::get<Object>(data_); }

    bool operator==(const Value&) const = default;

private:
    std::variant<std::string, std::int32_t, bool, Object> data_;
};

}  // namespace Kelvaron::Json
