// SPDX-License-Identifier: MIT
// Values another program wrote into a real settings.db that no record field can
// hold (the wrong storage class, a number beyond 32 bits, a text over 1 MiB):
// the load of that record fails naming the column, the document builder counts
// the interface as failed, and a save never writes a text a load would refuse.
#include "store_test_support.h"
#include "support/record_kinds.h"

#include "document/device_config.h"
#include "store/record_tables.h"
#include "store/settings_store.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace Kelvaron::StoreTest {

using Test::RecordKind;

namespace {

const auto* const privateHome = ::testing::AddGlobalTestEnvironment(new PrivateHome);

const std::string database = "settings.db";
constexpr std::size_t mib = std::size_t{1} << 20;

// The kind of field a case writes into: the first column of that kind in the table.
enum class Field { Text, Number, Flag, Passphrase };

// The builder's name for the interface of a record.
template <class Record>
std::string interfaceName()
{
    if constexpr (std::is_same_v<Record, SerialConfig>)
        return "RS232";
    else if constexpr (std::is_same_v<Record, LoRaConfig>)
        return "LoRa";
    else if constexpr (std::is_same_v<Record, WiFiConfig>)
        return "Wi-Fi";
    else if constexpr (std::is_same_v<Record, EthernetInConfig>)
        return "Ethernet in";
    else
        return "Ethernet out";
}

template <class Record>
std::optional<std::string> firstColumnOf(Field wanted)
{
    std::optional<std::string> found;
    Record probe;
    RecordKind<Record>::fields(probe, [&](const char* name, const auto& field) {
        using F = std::decay_t<decltype(field)>;
        const bool isPassphrase = std::string(name) == "password";
        const Field kind = std::is_same_v<F, std::string> ? (isPassphrase ? Field::Passphrase : Field::Text)
                           : std::is_same_v<F, bool>      ? Field::Flag
                                                          : Field::Number;
        if (!found && kind == wanted)
            found = name;
    });
    return found;
}

// The stored row: plain texts (a plain passphrase is read as it is) and small numbers.
template <class Record>
Record storedRecord()
{
    return Test::makeRecord<Record>([](int, const char* name) { return std::string("stored ") + name; },
                                    [](int i, const char*) { return 40 + i; });
}

// What a load is handed; a failed load must leave it so.
template <class Record>
Record sentinelRecord()
{
    return Test::makeRecord<Record>([](int, const char*) { return std::string("untouched"); },
                                    [](int, const char*) { return 7; });
}

std::string filled(std::size_t bytes) { return std::string(bytes, 'x'); }

std::string quoted(const std::string& text) { return "'" + text + "'"; }

// The table as another program may make it: with the store's declared types, or
// with none, so that SQLite keeps every value in the class it was written in.
template <class Record>
void writeRow(bool declaredTypes, const std::string& extraColumns = {})
{
    std::string columns, names = "id", values = "1";
    const Record stored = storedRecord<Record>();
    RecordKind<Record>::fields(stored, [&](const char* name, const auto& field) {
        using F = std::decay_t<decltype(field)>;
        const bool text = std::is_same_v<F, std::string>;
        columns += std::string(", ") + name + (declaredTypes ? (text ? " TEXT" : " INTEGER") : "");
        names += std::string(", ") + name;
        if constexpr (std::is_same_v<F, std::string>)
            values += ", " + quoted(field);
        else
            values += ", " + std::to_string(static_cast<int>(field));
    });
    RawDatabase(database).exec(std::string("CREATE TABLE ") + RecordKind<Record>::table
                               + " (id INTEGER PRIMARY KEY CHECK (id = 1)" + columns + extraColumns + ");"
                               + "INSERT INTO " + RecordKind<Record>::table + " (" + names + ") VALUES (" + values
                               + ");");
}

struct StoredValueCase {
    const char* name;
    Field field;
    std::string valueSql;  // what another program wrote into that column; "?" for `text`
    bool declaredTypes;
    // nullopt: the load fails; otherwise what the field reads as.
    std::optional<std::string> loadsAs;
    std::string text = {};
};

std::vector<StoredValueCase> storedValueCases()
{
    const std::string oneMib = filled(mib);
    return {
        {"text in a number column", Field::Number, "'abc'", true, std::nullopt},
        {"number and letters in a number column", Field::Number, "'80abc'", true, std::nullopt},
        {"blob in a number column", Field::Number, "X'50'", true, std::nullopt},
        {"real in a number column", Field::Number, "80.5", true, std::nullopt},
        {"2^31", Field::Number, "2147483648", true, std::nullopt},
        {"-2^31-1", Field::Number, "-2147483649", true, std::nullopt},
        {"2^32+80, which wraps to 80", Field::Number, "4294967376", true, std::nullopt},
        {"largest 32-bit number", Field::Number, "2147483647", true, "2147483647"},
        {"smallest 32-bit number", Field::Number, "-2147483648", true, "-2147483648"},
        // INTEGER affinity stores these as integers: they are numbers by then.
        {"digits as text in an INTEGER column", Field::Number, "'80'", true, "80"},
        {"whole real in an INTEGER column", Field::Number, "80.0", true, "80"},
        {"NULL in a number column", Field::Number, "NULL", true, "0"},
        {"text in a flag column", Field::Flag, "'yes'", true, std::nullopt},
        {"2^32 in a flag column", Field::Flag, "4294967296", true, std::nullopt},
        {"NULL in a flag column", Field::Flag, "NULL", true, "false"},
        {"number in a text column", Field::Text, "80", false, std::nullopt},
        {"blob in a text column", Field::Text, "X'6162'", false, std::nullopt},
        {"real in a text column", Field::Text, "1.5", false, std::nullopt},
        {"blob in a TEXT column", Field::Text, "X'6162'", true, std::nullopt},
        {"text of 10 MB", Field::Text, "?", true, std::nullopt, filled(10'000'000)},
        {"text of 1 MiB and a byte", Field::Text, "?", true, std::nullopt, oneMib + "x"},
        {"text of 1 MiB", Field::Text, "?", true, oneMib, oneMib},
        {"NULL in a text column", Field::Text, "NULL", true, ""},
        {"blob as the passphrase", Field::Passphrase, "X'6162'", true, std::nullopt},
        {"number as the passphrase", Field::Passphrase, "1234", false, std::nullopt},
        {"plain passphrase of 2 MiB", Field::Passphrase, "?", true, std::nullopt, oneMib + oneMib},
        {"plain passphrase of 1 MiB", Field::Passphrase, "?", true, oneMib, oneMib},
    };
}

// The record as stored, with `column` set to what a load gives for `value`.
template <class Record>
Record withField(Record record, const std::string& column, const std::string& value)
{
    RecordKind<Record>::fields(record, [&](const char* name, auto& field) {
        using F = std::decay_t<decltype(field)>;
        if (column != name)
            return;
        if constexpr (std::is_same_v<F, std::string>)
            field = value;
        else if constexpr (std::is_same_v<F, bool>)
            field = value == "true";
        else
            field = static_cast<std::int32_t>(std::stoll(value));
    });
    return record;
}

template <class Record>
class StoredValues : public ::testing::Test {
protected:
    using K = RecordKind<Record>;
    TemporaryWorkingDirectory workingDirectory;
};

using RecordKinds = ::testing::Types<EthernetInConfig, EthernetOutConfig, WiFiConfig, LoRaConfig, SerialConfig>;
TYPED_TEST_SUITE(StoredValues, RecordKinds);

TYPED_TEST(StoredValues, UnusableValueFailsTheRecordNamingItsColumn)
{
    using K = typename TestFixture::K;
    for (const StoredValueCase& c : storedValueCases()) {
        const std::optional<std::string> column = firstColumnOf<TypeParam>(c.field);
        if (!column)
            continue;
        SCOPED_TRACE(std::string(c.name) + " in " + K::table + "." + *column);
        std::filesystem::remove(database);
        writeRow<TypeParam>(c.declaredTypes);
        const std::string update = std::string("UPDATE ") + K::table + " SET " + *column + " = " + c.valueSql + ";";
        if (c.valueSql == "?")
            RawDatabase(database).execWithText(update, c.text);
        else
            RawDatabase(database).exec(update);

        TypeParam record = sentinelRecord<TypeParam>();
        LoadReport report;
        const Output output = captureOutput([&] { report = K::loadReported(database, record, false); });
        const std::string where = std::string(K::table) + "." + *column;
        if (c.loadsAs) {
            EXPECT_EQ(report.outcome, LoadOutcome::Loaded) << report.reason;
            EXPECT_TRUE(record == withField(storedRecord<TypeParam>(), *column, *c.loadsAs));
            EXPECT_EQ(output.err, "");
            continue;
        }
        const std::string reason = "settings.db holds a value this tool cannot use in " + where
                                   + "; another program may have changed it. Enter the page's settings again and "
                                     "save them.";
        EXPECT_EQ(report.outcome, LoadOutcome::Failed);
        EXPECT_EQ(report.reason, reason);
        EXPECT_FALSE(report.passphraseUnopened);
        EXPECT_TRUE(record == sentinelRecord<TypeParam>());
        EXPECT_EQ(output.err, "Unusable value in " + where + "\n");
        EXPECT_EQ(output.out, "");

        // The plain load refuses alike, and quietly when asked.
        bool loaded = true;
        const Output quiet = captureOutput([&] { loaded = K::load(database, record, true); });
        EXPECT_FALSE(loaded);
        EXPECT_EQ(quiet.err, "");
        EXPECT_TRUE(record == sentinelRecord<TypeParam>());

        // CONFIGURE sends nothing when a load failed: the builder lists this interface.
        LoadedRecords all;
        captureOutput([&] { all = loadDeviceRecordsReported(database); });
        EXPECT_EQ(all.failed.size(), 1U);
        if (all.failed.size() != 1)
            continue;
        EXPECT_EQ(all.failed.front().interfaceName, interfaceName<TypeParam>());
        EXPECT_EQ(all.failed.front().reason, reason);
    }
}

// A newer file: more columns in the table, and tables this tool does not know.
TYPED_TEST(StoredValues, ExtraColumnsAndTablesStillLoad)
{
    using K = typename TestFixture::K;
    writeRow<TypeParam>(true, ", added_later BLOB, note TEXT");
    RawDatabase(database).exec(std::string("UPDATE ") + K::table
                               + " SET added_later = X'00ff', note = 4294967376;"
                                 "CREATE TABLE newer_settings (id INTEGER PRIMARY KEY, value BLOB);"
                                 "INSERT INTO newer_settings VALUES (1, X'0102');");
    TypeParam record = sentinelRecord<TypeParam>();
    LoadReport report;
    const Output output = captureOutput([&] { report = K::loadReported(database, record, false); });
    EXPECT_EQ(report.outcome, LoadOutcome::Loaded) << report.reason;
    EXPECT_TRUE(record == storedRecord<TypeParam>());
    EXPECT_EQ(output.err, "");

    LoadedRecords all;
    captureOutput([&] { all = loadDeviceRecordsReported(database); });
    EXPECT_TRUE(all.failed.empty());
}

// A save never writes a text that a load would refuse: over 1 MiB in any text
// column (the passphrase too) is refused before the file is touched.
TYPED_TEST(StoredValues, SaveRefusesATextOverOneMib)
{
    using K = typename TestFixture::K;
    std::vector<std::string> texts;
    TypeParam probe;
    K::fields(probe, [&](const char* name, const auto& field) {
        if constexpr (std::is_same_v<std::decay_t<decltype(field)>, std::string>)
            texts.emplace_back(name);
    });
    for (const bool fileExisted : {false, true}) {
        for (const std::string& column : texts) {
            SCOPED_TRACE(column + (fileExisted ? ", row stored" : ", no file"));
            std::filesystem::remove(database);
            if (fileExisted)
                captureOutput([] { ASSERT_TRUE(K::save(database, K::sample(1))); });
            const std::optional<std::string> before = readFileBytes(database);

            const TypeParam record = withField(K::sample(2), column, std::string(mib + 1, 'y'));
            SaveReport report;
            const Output output = captureOutput([&] { report = K::saveReported(database, record); });
            EXPECT_FALSE(report.saved);
            EXPECT_EQ(report.reason, "The text for " + std::string(K::table) + "." + column
                                         + " is longer than 1 MiB, more than settings.db may hold. Shorten it, "
                                           "then save again.");
            EXPECT_EQ(output.err, "Text too long for " + std::string(K::table) + "." + column + "\n");
            EXPECT_EQ(output.out, "");
            bool saved = true;
            captureOutput([&] { saved = K::save(database, record); });
            EXPECT_FALSE(saved);
            EXPECT_TRUE(readFileBytes(database) == before) << "settings.db changed";
        }
    }
}

TYPED_TEST(StoredValues, TextOfAHundredThousandCharactersSavesAndLoads)
{
    using K = typename TestFixture::K;
    const TypeParam record =
        Test::makeRecord<TypeParam>([](int i, const char*) { return std::string(100000, static_cast<char>('a' + i)); },
                                    [](int i, const char*) { return i; });
    SaveReport saved;
    captureOutput([&] { saved = K::saveReported(database, record); });
    ASSERT_TRUE(saved.saved) << saved.reason;
    TypeParam loaded = sentinelRecord<TypeParam>();
    LoadReport report;
    captureOutput([&] { report = K::loadReported(database, loaded, false); });
    EXPECT_EQ(report.outcome, LoadOutcome::Loaded) << report.reason;
    EXPECT_TRUE(loaded == record);
}

// A save that keeps the stored passphrase does not write the record's one, so
// its length does not matter.
TEST(StoredValuesKeptPassphrase, IsNotMeasured)
{
    TemporaryWorkingDirectory dir;
    WiFiConfig config = RecordKind<WiFiConfig>::sample(1);
    config.password = std::string(mib + 1, 'z');
    SaveReport report;
    captureOutput([&] { report = saveWiFiConfigKeepingPassphrase(database, config); });
    EXPECT_TRUE(report.saved) << report.reason;
}

}  // namespace
}  // namespace Kelvaron::StoreTest
