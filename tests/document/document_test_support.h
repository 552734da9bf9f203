// SPDX-License-Identifier: MIT
// Shared by the document tests: the worked-example records, the golden files and
// a comparison of our value with what a real JSON parser read back.
#pragma once

#include "document/device_document.h"
#include "document/json_value.h"
#include "support/worked_example.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <string>

namespace Kelvaron::DocumentTest {

using Test::workedExampleRecords;

// The whole file, byte for byte (the golden files have no line end).
inline std::string readGolden(const std::string& name)
{
    std::ifstream in(std::string(KELVARON_DOCUMENT_TEST_DATA) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every member of `expected` is in `parsed` with the same kind and value, and
// nothing else is.
inline void expectSameValue(const Json::Value& expected, const nlohmann::json& parsed,
                            const std::string& where = "document")
{
    if (expected.isText()) {
        ASSERT_TRUE(parsed.is_string()) << where;
        EXPECT_EQ(parsed.get<std::string>(), expected.text()) << where;
    } else if (expected.isNumber()) {
        ASSERT_TRUE(parsed.is_number_integer()) << where;
        EXPECT_EQ(parsed.get<std::int64_t>(), expected.number()) << where;
    } else if (expected.isBool()) {
        ASSERT_TRUE(parsed.is_boolean()) << where;
        EXPECT_EQ(parsed.get<bool>(), expected.flag()) << where;
    } else {
        ASSERT_TRUE(parsed.is_object()) << where;
        EXPECT_EQ(parsed.size(), expected.members().size()) << where;
        for (const auto& [key, member] : expected.members()) {
            ASSERT_TRUE(parsed.contains(key)) << where << "." << key;
            expectSameValue(member, parsed.at(key), where + "." + key);
        }
    }
}

}  // namespace Kelvaron::DocumentTest
