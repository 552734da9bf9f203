// SPDX-License-Identifier: MIT
// A page's save on a real settings.db that another program changed after the
// page read it: nothing is written and the row found is reported, a second
// save with that row replaces it, and a save with nothing changed meanwhile
// goes through. The sealed Wi-Fi passphrase is compared as stored.
#include "store_test_support.h"
#include "support/record_kinds.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace Kelvaron::StoreTest {

using Test::RecordKind;

namespace {

const auto* const privateHome = ::testing::AddGlobalTestEnvironment(new PrivateHome);

const std::string database = "settings.db";

SaveReport saveIfUnchanged(const EthernetInConfig& r, const std::optional<StoredRow>& e)
{
    return saveEthernetInConfigIfUnchanged(database, r, e);
}
SaveReport saveIfUnchanged(const EthernetOutConfig& r, const std::optional<StoredRow>& e)
{
    return saveEthernetOutConfigIfUnchanged(database, r, e);
}
SaveReport saveIfUnchanged(const WiFiConfig& r, const std::optional<StoredRow>& e)
{
    return saveWiFiConfigIfUnchanged(database, r, e);
}
SaveReport saveIfUnchanged(const LoRaConfig& r, const std::optional<StoredRow>& e)
{
    return saveLoRaConfigIfUnchanged(database, r, e);
}
SaveReport saveIfUnchanged(const SerialConfig& r, const std::optional<StoredRow>& e)
{
    return saveSerialConfigIfUnchanged(database, r, e);
}

// The row as a page's load reports it.
template <class Record>
std::optional<StoredRow> loadedRow()
{
    Record record;
    return RecordKind<Record>::loadReported(database, record, true).stored;
}

template <class Record>
class UnchangedSave : public ::testing::Test {
protected:
    TemporaryWorkingDirectory workingDirectory;
};

using RecordKinds = ::testing::Types<EthernetInConfig, EthernetOutConfig, WiFiConfig, LoRaConfig, SerialConfig>;
TYPED_TEST_SUITE(UnchangedSave, RecordKinds);

// What another program does between the page's load and its save, from a file
// that holds sample 1 (or nothing, for a page opened on no settings).
TYPED_TEST(UnchangedSave, AChangeSinceTheLoadIsNotOverwrittenUntilSavedAgain)
{
    using K = RecordKind<TypeParam>;
    const std::string table = K::table;
    const auto saveSample2 = [] { K::save(database, K::sample(2)); };
    const struct {
        const char* name;
        bool rowAtLoad;
        std::function<void()> change;
    } cases[] = {
        {"another window saves", true, saveSample2},
        {"another program deletes the row", true, [&] { RawDatabase(database).exec("DELETE FROM " + table + ";"); }},
        {"another program makes the row", false, saveSample2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(database);
        if (c.rowAtLoad)
            captureOutput([] { K::save(database, K::sample(1)); });
        const std::optional<StoredRow> atLoad = loadedRow<TypeParam>();
        ASSERT_TRUE(atLoad);
        EXPECT_EQ(atLoad->present, c.rowAtLoad);

        captureOutput(c.change);
        const std::optional<StoredRow> changed = loadedRow<TypeParam>();
        SaveReport refused;
        const Output out = captureOutput([&] { refused = saveIfUnchanged(K::sample(3), atLoad); });
        EXPECT_FALSE(refused.saved);
        EXPECT_TRUE(refused.changedElsewhere);
        EXPECT_EQ(out.err, "Not saved: " + table + " was changed by another program since it was read.\n");
        EXPECT_EQ(refused.stored, changed) << "the row found is reported";
        EXPECT_EQ(loadedRow<TypeParam>(), changed) << "nothing was written";

        SaveReport replaced;
        captureOutput([&] { replaced = saveIfUnchanged(K::sample(3), refused.stored); });
        EXPECT_TRUE(replaced.saved) << replaced.reason;
        TypeParam stored;
        EXPECT_TRUE(K::load(database, stored, true));
        EXPECT_EQ(stored, K::sample(3));
        EXPECT_EQ(replaced.stored, loadedRow<TypeParam>()) << "the row written is reported";
    }
}

// With nothing changed meanwhile every save goes through, each expecting the
// row the one before wrote; a write that leaves the values as they were is no
// change, and no expectation saves over anything.
TYPED_TEST(UnchangedSave, SavesGoThroughWhileNothingChangedMeanwhile)
{
    using K = RecordKind<TypeParam>;
    std::optional<StoredRow> expected = loadedRow<TypeParam>();
    ASSERT_TRUE(expected);
    EXPECT_FALSE(expected->present);
    for (int n = 1; n <= 3; ++n) {
        SaveReport report;
        captureOutput([&] { report = saveIfUnchanged(K::sample(n), expected); });
        ASSERT_TRUE(report.saved) << n << ": " << report.reason;
        expected = report.stored;
    }
    RawDatabase(database).exec(std::string("UPDATE ") + K::table + " SET id = 1;");
    SaveReport same;
    captureOutput([&] { same = saveIfUnchanged(K::sample(1), expected); });
    EXPECT_TRUE(same.saved) << same.reason;

    captureOutput([] { K::save(database, K::sample(2)); });
    SaveReport unchecked;
    captureOutput([&] { unchecked = saveIfUnchanged(K::sample(3), std::nullopt); });
    EXPECT_TRUE(unchecked.saved) << unchecked.reason;
    TypeParam stored;
    EXPECT_TRUE(K::load(database, stored, true));
    EXPECT_EQ(stored, K::sample(3));
}

std::string sealedPassphrase() { return RawDatabase(database).rows("SELECT password FROM wifi_config;").at(0).at(0); }

// Another window that saves the same passphrase seals it anew: the stored
// bytes differ, so this page's save, keeping the passphrase or not, is refused.
TEST(UnchangedWiFiSave, ASealedPassphraseSavedAgainElsewhereIsAChange)
{
    TemporaryWorkingDirectory workingDirectory;
    using K = RecordKind<WiFiConfig>;
    captureOutput([] { K::save(database, K::sample(1)); });
    const std::optional<StoredRow> atLoad = loadedRow<WiFiConfig>();
    const std::string sealedAtLoad = sealedPassphrase();

    captureOutput([] { K::save(database, K::sample(1)); });
    const std::string sealedElsewhere = sealedPassphrase();
    ASSERT_NE(sealedElsewhere, sealedAtLoad);

    WiFiConfig mine = K::sample(1);
    mine.dns = "1.0.0.1";
    SaveReport refused;
    SaveReport refusedKeeping;
    captureOutput([&] {
        refused = saveWiFiConfigIfUnchanged(database, mine, atLoad);
        refusedKeeping = saveWiFiConfigKeepingPassphraseIfUnchanged(database, mine, atLoad);
    });
    EXPECT_TRUE(refused.changedElsewhere);
    EXPECT_TRUE(refusedKeeping.changedElsewhere);
    EXPECT_EQ(sealedPassphrase(), sealedElsewhere);

    SaveReport kept;
    captureOutput([&] { kept = saveWiFiConfigKeepingPassphraseIfUnchanged(database, mine, refusedKeeping.stored); });
    EXPECT_TRUE(kept.saved) << kept.reason;
    EXPECT_EQ(sealedPassphrase(), sealedElsewhere) << "kept byte for byte";
    EXPECT_EQ(kept.stored, loadedRow<WiFiConfig>());
}

}  // namespace

}  // namespace Kelvaron::StoreTest
