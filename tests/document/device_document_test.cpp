// SPDX-License-Identifier: MIT
// The document built from records: the exact text, the route, and a real JSON
// parser reading every value back.
#include "document/device_document.h"

#include "document_test_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace Kelvaron {
namespace {

// Checks the document text made from records in memory, with no database involved. Fixed examples
// are compared byte for byte with stored golden files, which pins spacing and key order, while
// other tests parse the text and compare values only. A seeded generator adds awkward texts and
// extreme numbers for the round trip through the parser. The text helper reports a failure when
// its search text is absent, so a changed golden file is noticed at that point.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

TEST(DeviceDocument, WorkedExampleByteForByte)
{
    const std::string text = buildDeviceConfigJson(DocumentTest::workedExampleRecords(), "RS232", "WIFI");
    EXPECT_EQ(text.size(), 766u);
    EXPECT_EQ(text, DocumentTest::readGolden("worked_example.json"));
}

TEST(DeviceDocument, RouteChangesOnlyFromAndTo)
{
    std::string expected = DocumentTest::readGolden("worked_example.json");
    // The key is part of the search text, so the replacement cannot hit the same word used as a
    // value elsewhere in the document.
    expected = replaced(expected, "\"from\": \"RS232\"", "\"from\": \"ETHERNET\"");
    expected = replaced(expected, "\"to\": \"WIFI\"", "\"to\": \"LORA\"");
    EXPECT_EQ(buildDeviceConfigJson(DocumentTest::workedExampleRecords(), "ETHERNET", "LORA"), expected);
}

TEST(DeviceDocument, RouteValuesAreSentUnchecked)
{
    // The empty text and the one with quotes and a tab are not interface names. They must come
    // back unchanged, which shows that the route is escaped like other text but not checked
    // against a list.
    const auto parsed = nlohmann::json::parse(buildDeviceConfigJson({}, "", "to \"X\"\t"));
    EXPECT_EQ(parsed.at("from"), "");
    EXPECT_EQ(parsed.at("to"), "to \"X\"\t");
    // Seven members are "from", "to" and the five interface objects.
    EXPECT_EQ(parsed.size(), 7u);  // every interface object, whatever the route
}

TEST(DeviceDocument, NewlyMadeRecordsGiveTheDefaults)
{
    EXPECT_EQ(buildDeviceConfigJson({}, "RS232", "WIFI"), DocumentTest::readGolden("defaults.json"));
}

TEST(DeviceDocument, TextsAndNumbersAsTheyAre)
{
    DeviceRecords records = DocumentTest::workedExampleRecords();
    records.wifi.ssid = "a\"b\\c\td\x01";
    records.ethernetIn.port = -5;
    records.lora.tx_power = 0;
    records.lora.channel = "07";  // a text, even where it holds a number
    const std::string text = buildDeviceConfigJson(records, "RS232", "WIFI");
    EXPECT_NE(text.find("\"ssid\": \"a\\\"b\\\\c\\td\\u0001\""), std::string::npos) << text;
    // Both Ethernet objects have a port and a subnet, so the search runs on into the
    // "ethernet_out" key. That ties the -5 to the inbound object.
    EXPECT_NE(text.find("\"port\": -5, \"subnet\": \"255.255.255.0\"}, \"ethernet_out\""), std::string::npos) << text;
    // The closing brace makes sure the number is exactly 0 and ends the object, so a zero is
    // written out and not dropped as if unset.
    EXPECT_NE(text.find("\"tx_power\": 0}"), std::string::npos) << text;
    EXPECT_NE(text.find("\"channel\": \"07\""), std::string::npos) << text;
    // JSON allows a slash to be escaped, but the document must write it plainly.
    EXPECT_NE(text.find("\"end_point\": \"/api/data\""), std::string::npos) << text;
}

// Records full of awkward but valid UTF-8 text and extreme numbers.
class RandomRecords {
public:
    // A fixed seed repeats the same records on each run with the same standard library, so a
    // failing round can be run again.
    explicit RandomRecords(unsigned seed) : rng_(seed) { }

    DeviceRecords next()
    {
        DeviceRecords r;
        // Braced lists are evaluated from left to right, so the draws happen in field order and
        // the sequence stays repeatable. Function arguments would not promise that.
        r.serial = {number(), number(), text(), number()};
        r.lora = {text(), text(), number(), number(), text(), text(), number()};
        r.wifi = {text(), text(), text(), text(), text(), text(), flag(), text(), number()};
        r.ethernetIn = {text(), text(), text(), text(), number()};
        r.ethernetOut = {text(), text(), text(), text(), flag(), text(), number()};
        return r;
    }

    std::string text()
    {
        // Whole characters are listed, not single bytes, so joining pieces in any order cannot
        // split a multi-byte character and make the text invalid.
        static const char* const pieces[] = {"a",
                                             "Z",
                                             "0",
                                             " ",
                                             "/",
                                             "\"",
                                             "\\",
                                             "'",
                                             ";",
                                             "\t",
                                             "\n",
                                             "\r",
                                             "\b",
                                             "\f",
                                             "\x01",
                                             "\x1b",
                                             "\x1f",
                                             "\x7f",
                                             "\xC3\xA9",
                                             "\xE2\x80\xA8",
                                             "\xE2\x80\xA9",
                                             "\xE2\x82\xAC",
                                             "\xF0\x9F\x93\xA1",
                                             "192.168.1.1"};
        std::string out;
        // Zero to twelve pieces are joined, so empty texts occur too. The longest piece has 11
        // bytes, which allows up to 132 bytes.
        const int length = std::uniform_int_distribution<int>(0, 12)(rng_);
        for (int i = 0; i < length; ++i)
            out += pieces[std::uniform_int_distribution<std::size_t>(0, std::size(pieces) - 1)(rng_)];
        return out;
    }

    std::int32_t number()
    {
        constexpr auto lowest = std::numeric_limits<std::int32_t>::min();
        constexpr auto highest = std::numeric_limits<std::int32_t>::max();
        // The draw is 0 to 4: the lowest number, the highest number and zero get one chance in
        // five each, and 3 and 4 share the full range. An even draw over 32 bits would hardly ever
        // hit those edges.
        switch (std::uniform_int_distribution<int>(0, 4)(rng_)) {
        case 0:
            return lowest;
        case 1:
            return highest;
        case 2:
            return 0;
        default:
            return std::uniform_int_distribution<std::int32_t>(lowest, highest)(rng_);
        }
    }

    bool flag() { return std::uniform_int_distribution<int>(0, 1)(rng_) == 1; }

private:
    std::mt19937 rng_;
};

TEST(DeviceDocument, EveryValueRoundTripsThroughARealParser)
{
    RandomRecords random(20261220);
    for (int round = 0; round < 200; ++round) {
        const DeviceRecords records = random.next();
        const std::string from = random.text();
        const std::string to = random.text();
        const std::string text = buildDeviceConfigJson(records, from, to);
        SCOPED_TRACE("round " + std::to_string(round) + ": " + text);
        // The random texts can hold line breaks, which must be escaped. A raw one here would split
        // the document over two lines.
        ASSERT_EQ(text.find('\n'), std::string::npos) << "one line";
        // The document is compared as a value before it was written with what the parser read
        // back, so a fault in the writing shows up even when the text is valid JSON.
        DocumentTest::expectSameValue(deviceConfigDocument(records, from, to), nlohmann::json::parse(text));
        // Stops at the first bad round, so one fault is not reported up to 200 times.
        if (HasFailure())
            return;
    }
}

TEST(DeviceDocument, MembersAndKindsOfEachInterface)
{
    // Field by field: a distinct value in every field shows each one lands in its key.
    DeviceRecords r;
    // The numbers run from 1 to 9 across the five records without repeating, so two swapped number
    // fields cannot cancel out. The prefixes w_, e_ and o_ do the same for texts that share a
    // field name.
    r.serial = {1, 2, "parity", 3};
    r.lora = {"gateway_address", "channel", 4, 5, "air_rate", "lora_end_point", 6};
    r.wifi = {"w_ip", "w_subnet", "w_gateway", "w_dns", "w_ssid", "w_password", true, "w_end_point", 7};
    r.ethernetIn = {"e_ip", "e_subnet", "e_gateway", "e_dns", 8};
    r.ethernetOut = {"o_ip", "o_subnet", "o_gateway", "o_dns", true, "o_end_point", 9};
    // The inbound record is given no DHCP flag, yet its object is expected to hold "dhcp": false.
    const auto expected = nlohmann::json::parse(R"({
        "ethernet": {"dhcp": false, "dns": "e_dns", "gateway": "e_gateway", "ip_address": "e_ip",
                     "port": 8, "subnet": "e_subnet"},
        "ethernet_out": {"dhcp": true, "dns": "o_dns", "end_point": "o_end_point", "gateway": "o_gateway",
                         "ip_address": "o_ip", "port": 9, "subnet": "o_subnet"},
        "from": "F",
        "lora": {"air_rate": "air_rate", "baud_rate": 5, "channel": "channel", "end_point": "lora_end_point",
                 "gateway_address": "gateway_address", "port": 6, "tx_power": 4},
        "rs232": {"baud_rate": 1, "data_bits": 2, "parity": "parity", "stop_bits": 3},
        "to": "T",
        "wifi": {"dhcp": true, "dns": "w_dns", "end_point": "w_end_point", "gateway": "w_gateway",
                 "ip_address": "w_ip", "password": "w_password", "port": 7, "ssid": "w_ssid",
                 "subnet": "w_subnet"}})");
    // Both sides are parsed, so spacing and key order do not matter here; an extra or missing key
    // still fails.
    EXPECT_EQ(nlohmann::json::parse(buildDeviceConfigJson(r, "F", "T")), expected);
}

}  // namespace
}  // namespace Kelvaron
