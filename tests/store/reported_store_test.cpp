// SPDX-License-Identifier: MIT
// The reporting store operations on a real settings.db: absent is told apart
// from failed, the diagnostic lines are those of the plain operations, and a
// Wi-Fi passphrase that does not open leaves the rest of the record readable.
#include "store_test_support.h"
#include "support/record_kinds.h"

#include "store/passphrase_seal.h"
#include "store/record_tables.h"

#include <gtest/gtest.h>

#include <cctype>

namespace Kelvaron::StoreTest {

using Test::RecordKind;

namespace {

// Runs the reporting saves and loads against a database file, then inspects or alters that file
// through RawDatabase, which goes round the store. A load ends as Loaded, Absent or Failed, and
// the record is left untouched except when it loads or when only the Wi-Fi passphrase fails to
// open. In that last case the other fields are filled and passphraseUnopened is set. The
// environment registered here passes to googletest, which deletes it.
const auto* const privateHome = ::testing::AddGlobalTestEnvironment(new PrivateHome);

// A relative name, so the file lands in the current directory. The expected messages quote it
// exactly as written here.
const std::string database = "settings.db";

// Googletest builds a new fixture for each test, so each record type gets its own working
// directory in each test. The alias has to be fetched through TestFixture, because the base class
// depends on a template parameter.
template <class Record>
class EveryKindReported : public ::testing::Test {
protected:
    using K = RecordKind<Record>;
    TemporaryWorkingDirectory workingDirectory;
};

using RecordKinds = ::testing::Types<EthernetInConfig, EthernetOutConfig, WiFiConfig, LoRaConfig, SerialConfig>;
TYPED_TEST_SUITE(EveryKindReported, RecordKinds);

// No file, a file without the table, and a table without row 1 are all absent:
// the record keeps its defaults, with the plain load's diagnostics.
TYPED_TEST(EveryKindReported, MissingTableOrRowIsAbsentAndLeavesTheRecord)
{
    using K = typename TestFixture::K;
    const auto otherTableOnly = [] { RawDatabase(database).exec("CREATE TABLE other_program (x);"); };
    // Saving first creates the table in its proper shape; deleting the row then leaves a table
    // that can be queried but returns nothing.
    const auto emptyTable = [] {
        captureOutput([] { K::save(database, K::sample(1)); });
        RawDatabase(database).exec(std::string("DELETE FROM ") + K::table + ";");
    };
    const std::string noTable = std::string("Failed to prepare select statement: no such table: ") + K::table + "\n";
    const struct {
        const char* name;
        std::function<void()> prepare;
        std::string err;
    } cases[] = {
        {"no file", [] {}, noTable},
        {"no table", otherTableOnly, noTable},
        {"no row", emptyTable, K::noRowMessage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without a file, so a table left by the previous one cannot change the
        // outcome.
        std::filesystem::remove(database);
        c.prepare();
        // The quiet pass runs on whatever the first load left behind, so this also checks that a
        // load does not change the next answer.
        for (const bool quiet : {false, true}) {
            // A filled record is used because a load that cleared or partly wrote it would go
            // unnoticed on a default one.
            TypeParam config = K::sample(3);
            LoadReport report;
            const auto load = captureOutput([&] { report = K::loadReported(database, config, quiet); });
            EXPECT_EQ(report.outcome, LoadOutcome::Absent);
            EXPECT_EQ(report.reason, "");
            EXPECT_FALSE(report.passphraseUnopened);
            EXPECT_EQ(config, K::sample(3));
            EXPECT_EQ(load.out, "");
            EXPECT_EQ(load.err, quiet ? "" : c.err);
        }
    }
}

TYPED_TEST(EveryKindReported, SavedRowIsLoaded)
{
    using K = typename TestFixture::K;
    SaveReport saved;
    const auto save = captureOutput([&] { saved = K::saveReported(database, K::sample(2)); });
    EXPECT_TRUE(saved.saved);
    EXPECT_EQ(saved.reason, "");
    EXPECT_EQ(save.out, "Database file 'settings.db' was just created.\n");

    TypeParam config;
    LoadReport report;
    const auto load = captureOutput([&] { report = K::loadReported(database, config, false); });
    EXPECT_EQ(report.outcome, LoadOutcome::Loaded);
    EXPECT_EQ(config, K::sample(2));
    EXPECT_EQ(load.out + load.err, "");
}

// Table names are matched without regard to case: a table of another shape
// named in capitals is there, and the load failed; it is not absent.
TYPED_TEST(EveryKindReported, TableOfAnotherShapeNamedInCapitalsIsFailed)
{
    using K = typename TestFixture::K;
    // For serial_config this makes SERIAL_CONFIG. SQLite's select still finds that table and then
    // fails on a missing column, so a check for the table's presence that minded case would
    // wrongly answer Absent.
    std::string upper = K::table;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    RawDatabase(database).exec("CREATE TABLE " + upper + " (id INTEGER PRIMARY KEY, speed INTEGER);");
    TypeParam config = K::sample(3);
    LoadReport report;
    captureOutput([&] { report = K::loadReported(database, config, true); });
    EXPECT_EQ(report.outcome, LoadOutcome::Failed);
    // The prefix stops before the column name, which differs by kind: baud_rate for the serial
    // table, ip_address for the Wi-Fi one.
    EXPECT_TRUE(report.reason.starts_with("settings.db holds a table this tool cannot use (no such column: "))
        << report.reason;
    EXPECT_EQ(config, K::sample(3));
}

class ReportedStore : public ::testing::Test {
protected:
    TemporaryWorkingDirectory workingDirectory;
};

std::string storedPassword()
{
    // Reads the column as stored, without opening it. The fallback text keeps a missing value from
    // looking like an empty password.
    return RawDatabase(database).text("SELECT password FROM wifi_config;").value_or("<no row>");
}

// Takes the record by value, so the caller's copy keeps its passphrase.
WiFiConfig withoutPassphrase(WiFiConfig config)
{
    config.password.clear();
    return config;
}

TEST_F(ReportedStore, PassphraseThatDoesNotOpenLoadsEveryOtherField)
{
    const std::string passphrase = "Secret-Heron-5518";
    WiFiConfig saved = RecordKind<WiFiConfig>::sample(1);
    saved.password = passphrase;
    captureOutput([&] { ASSERT_TRUE(saveWiFiConfig(database, saved)); });
    const std::string sealed = storedPassword();

    // Three different stages fail: the box does not open under the key, the source name "martian"
    // is not known though its payload is intact, and "*" is not a base64 character. The report
    // must have the same shape for them all.
    const std::pair<const char*, std::string> columns[] = {
        {"another key", sealWithKey(passphrase, "file", SecretKey::random())},
        {"unknown key source", std::string(sealMarker) + "martian:" + sealed.substr(sealed.rfind(':') + 1)},
        {"damaged form", std::string(sealMarker) + "file:not*base64"},
    };
    for (const auto& [name, column] : columns) {
        SCOPED_TRACE(name);
        // Writes the column directly, since a save through the store would seal the value again.
        RawDatabase(database).execWithText("UPDATE wifi_config SET password = ?;", column);
        WiFiConfig config = RecordKind<WiFiConfig>::sample(2);
        LoadReport report;
        const auto load = captureOutput([&] { report = loadWiFiConfigReported(database, config); });
        EXPECT_EQ(report.outcome, LoadOutcome::Failed);
        // Failed alone does not tell whether the record was filled. This flag marks the case where
        // the other fields can be used.
        EXPECT_TRUE(report.passphraseUnopened);
        // The password must end up empty, not hold the earlier sample's value or the sealed text.
        EXPECT_EQ(config, withoutPassphrase(saved));
        EXPECT_TRUE(report.reason.starts_with("The stored Wi-Fi passcode cannot be opened on this computer ("))
            << report.reason;
        EXPECT_TRUE(report.reason.ends_with("). Enter the passcode again and save.")) << report.reason;
        EXPECT_EQ(report.reason.find(passphrase), std::string::npos);

        // The plain load says the same line and keeps its record whole.
        WiFiConfig kept = RecordKind<WiFiConfig>::sample(2);
        const auto plain = captureOutput([&] { EXPECT_FALSE(loadWiFiConfig(database, kept)); });
        EXPECT_EQ(kept, RecordKind<WiFiConfig>::sample(2));
        EXPECT_EQ(plain.err, load.err);
        EXPECT_TRUE(load.err.starts_with("Failed to open protected WiFi password: ")) << load.err;
    }
}

TEST_F(ReportedStore, SaveKeepingThePassphraseLeavesTheSealedValueByteForByte)
{
    WiFiConfig saved = RecordKind<WiFiConfig>::sample(1);
    captureOutput([&] { ASSERT_TRUE(saveWiFiConfig(database, saved)); });
    // Sealed with a key this computer does not have, as in a copied database.
    const std::string foreign = sealWithKey("Foreign-Key-0042", "file", SecretKey::random());
    RawDatabase(database).execWithText("UPDATE wifi_config SET password = ?;", foreign);

    WiFiConfig edited = RecordKind<WiFiConfig>::sample(2);
    // The keeping save must not take this empty text as a new passphrase when a row already
    // exists.
    edited.password = "";  // the passcode box left empty
    SaveReport report;
    const auto save = captureOutput([&] { report = saveWiFiConfigKeepingPassphrase(database, edited); });
    EXPECT_TRUE(report.saved) << report.reason;
    EXPECT_EQ(save.out + save.err, "");
    // Equality of the whole text shows that the value was not sealed anew, as a new nonce would
    // have changed it.
    EXPECT_EQ(storedPassword(), foreign);
    EXPECT_EQ(RawDatabase(database).text("SELECT count(*) FROM wifi_config;"), "1");

    WiFiConfig loaded;
    captureOutput([&] { EXPECT_EQ(loadWiFiConfigReported(database, loaded).outcome, LoadOutcome::Failed); });
    // The edit reached the other columns even though the kept passphrase still does not open.
    EXPECT_EQ(loaded, withoutPassphrase(edited));

    // A passphrase typed again replaces the value that did not open.
    edited.password = "Typed-Again-7310";
    captureOutput([&] { ASSERT_TRUE(saveWiFiConfigReported(database, edited).saved); });
    EXPECT_NE(storedPassword(), foreign);
    EXPECT_EQ(loadWiFiConfigReported(database, loaded).outcome, LoadOutcome::Loaded);
    EXPECT_EQ(loaded, edited);
}

TEST_F(ReportedStore, SaveKeepingThePassphraseWithoutARowStoresAnEmptyOne)
{
    WiFiConfig edited = RecordKind<WiFiConfig>::sample(3);  // its passphrase is not stored
    const auto save = captureOutput([&] { EXPECT_TRUE(saveWiFiConfigKeepingPassphrase(database, edited).saved); });
    EXPECT_EQ(save.out, "Database file 'settings.db' was just created.\n");
    // With no row to keep from, the insert still has to supply a password, because the column is
    // NOT NULL. It stores empty text rather than the record's passphrase, and having no marker,
    // that text then loads as plain.
    EXPECT_EQ(storedPassword(), "");
    WiFiConfig loaded;
    EXPECT_EQ(loadWiFiConfigReported(database, loaded).outcome, LoadOutcome::Loaded);
    EXPECT_EQ(loaded, withoutPassphrase(edited));
}

TEST(ReportedStatements, KeepingUpsertLeavesThePasswordOutOfTheUpdate)
{
    // The password stays in the insert list, so nine placeholders are still bound, but the update
    // list has only eight assignments. On a conflict SQLite leaves a column that is not assigned
    // as it was, which is what keeps the sealed value.
    EXPECT_EQ(upsertStatement(Tables::wifiTable, SealedColumns::Keep),
              "INSERT INTO wifi_config (id, ip_address, subnet_mask, default_gateway, dns, ssid, password, "
              "dhcp_enabled, end_point, port) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT(id) DO UPDATE SET "
              "ip_address=excluded.ip_address, subnet_mask=excluded.subnet_mask, "
              "default_gateway=excluded.default_gateway, dns=excluded.dns, ssid=excluded.ssid, "
              "dhcp_enabled=excluded.dhcp_enabled, end_point=excluded.end_point, port=excluded.port;");
}

}  // namespace
}  // namespace Kelvaron::StoreTest
