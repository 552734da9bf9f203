// SPDX-License-Identifier: MIT
// The keychain key source against a real gnome-keyring in a private D-Bus
// session (run_with_keyring.sh), also stopped for a while and raced by two
// processes making the first key. The tests run in order and share the
// keychain and the process-wide key sources, as one program's life would.
#include "store_test_support.h"

#include "core/seal_key_ready.h"
#include "store/key_file_source.h"
#include "store/passphrase_seal.h"
#include "store/settings_store.h"
#include "ui/keychain/keychain_key_source.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QEventLoop>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <qt6keychain/keychain.h>

#include <signal.h>

#include <chrono>
#include <functional>
#include <thread>

namespace Kelvaron::StoreTest {
namespace {

// What the keychain holds for the seal key, read past the source under test.
std::optional<QByteArray> keychainEntry()
{
    auto* job = new QKeychain::ReadPasswordJob(QString::fromLatin1(KeychainKeySource::serviceName));
    job->setKey(QString::fromLatin1(KeychainKeySource::entryName));
    std::optional<QByteArray> entry;
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job* finished) {
        if (finished->error() == QKeychain::NoError)
            entry = static_cast<QKeychain::ReadPasswordJob*>(finished)->binaryData();
        loop.quit();
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    job->start();
    loop.exec();
    return entry;
}

std::string passwordColumn(const std::string& path)
{
    return RawDatabase(path).text("SELECT password FROM wifi_config;").value_or("<no row>");
}

WiFiConfig wifiWith(const std::string& passphrase)
{
    WiFiConfig wifi;
    wifi.ssid = "plant-floor";
    wifi.password = passphrase;
    return wifi;
}

class Keychain : public ::testing::Test {
protected:
    TemporaryWorkingDirectory workingDirectory;
};

TEST_F(Keychain, OpeningWithoutAKeyDoesNotMakeOne)
{
    KeychainKeySource source;
    const KeyResult result = source.key(KeyUse::Open);
    EXPECT_FALSE(result.key);
    EXPECT_EQ(result.problem, "no key in the keychain");
    EXPECT_FALSE(keychainEntry());
}

TEST_F(Keychain, InstalledSourceSealsWithTheKeychainAndFileSealedValuesStillOpen)
{
    // Before the keychain is installed the key file seals.
    captureOutput([] { ASSERT_TRUE(saveWiFiConfig("before.db", wifiWith("Pelican-Orbit-1177"))); });
    EXPECT_TRUE(passwordColumn("before.db").starts_with("kelvaron-sealed:file:"));

    installKeychainKeySource();
    captureOutput([] { ASSERT_TRUE(saveWiFiConfig("after.db", wifiWith("Walnut-Comet-6042"))); });
    EXPECT_TRUE(passwordColumn("after.db").starts_with("kelvaron-sealed:keychain:")) << passwordColumn("after.db");
    EXPECT_EQ(readFileBytes("after.db").value_or("").find("Walnut-Comet-6042"), std::string::npos);

    const std::optional<QByteArray> entry = keychainEntry();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->size(), static_cast<qsizetype>(SecretKey::size));

    const std::pair<const char*, const char*> saved[] = {{"before.db", "Pelican-Orbit-1177"},
                                                         {"after.db", "Walnut-Comet-6042"}};
    // Named copies, not a structured binding: the lambda below captures the path,
    // which clang-tidy's clang 14 does not take from a binding.
    for (const auto& entry : saved) {
        const char* const path = entry.first;
        const char* const passphrase = entry.second;
        WiFiConfig loaded;
        const auto load = captureOutput([&] { EXPECT_TRUE(loadWiFiConfig(path, loaded)); });
        EXPECT_EQ(load.err, "");
        EXPECT_EQ(loaded, wifiWith(passphrase)) << path;
    }
}

TEST_F(Keychain, KeyOutlivesTheProcessThatMadeIt)
{
    // A new source stands for the next start of the program: it reads the
    // key the earlier one stored and opens what that one sealed.
    KeychainKeySource earlier;
    const KeyResult sealing = earlier.key(KeyUse::Seal);
    ASSERT_TRUE(sealing.key) << sealing.problem;
    const std::string sealed = sealWithKey("Juniper-Delta-3390", KeychainKeySource::sourceTag, *sealing.key);

    KeychainKeySource later;
    const KeyResult opening = later.key(KeyUse::Open);
    ASSERT_TRUE(opening.key) << opening.problem;
    const OpenedPassphrase opened = openWithKey(sealed, *opening.key);
    EXPECT_EQ(opened.status, OpenStatus::Opened);
    EXPECT_EQ(opened.plain, "Juniper-Delta-3390");
}

TEST_F(Keychain, ValueSealedWithAnotherKeychainKeyFails)
{
    captureOutput([] { ASSERT_TRUE(saveWiFiConfig("settings.db", wifiWith("Saffron-Kite-7731"))); });
    const std::string otherKeys = sealWithKey("Saffron-Kite-7731", "keychain", SecretKey::random());
    RawDatabase("settings.db").execWithText("UPDATE wifi_config SET password = ?;", otherKeys);
    WiFiConfig config = wifiWith("untouched");
    const auto load = captureOutput([&] { EXPECT_FALSE(loadWiFiConfig("settings.db", config)); });
    EXPECT_EQ(load.err,
              "Failed to open protected WiFi password: the stored value does not open with the keychain key\n");
    EXPECT_EQ(config, wifiWith("untouched"));
}

// The keychain daemon, found through the bus, so a test can stop and resume it.
class KeyringDaemon {
public:
    KeyringDaemon()
    {
        const QDBusReply<uint> reply =
            QDBusConnection::sessionBus().interface()->servicePid(QStringLiteral("org.freedesktop.secrets"));
        if (reply.isValid())
            pid_ = static_cast<pid_t>(reply.value());
    }
    pid_t pid() const { return pid_; }
    void stop() const { ::kill(pid_, SIGSTOP); }
    void resume() const { ::kill(pid_, SIGCONT); }

private:
    pid_t pid_ = 0;
};

// Runs the event loop until `ready` holds or `limit` has passed.
bool spinUntil(const std::function<bool()>& ready, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!ready() && std::chrono::steady_clock::now() < end)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return ready();
}

void deleteKeychainEntry()
{
    auto* job = new QKeychain::DeletePasswordJob(QString::fromLatin1(KeychainKeySource::serviceName));
    job->setKey(QString::fromLatin1(KeychainKeySource::entryName));
    bool finished = false;
    QObject::connect(job, &QKeychain::Job::finished, [&finished] { finished = true; });
    job->start();
    spinUntil([&] { return finished; }, std::chrono::seconds(10));
}

TEST_F(Keychain, PrepareAsksWithoutBlockingAndKeyThenAnswersAtOnce)
{
    const KeyringDaemon daemon;
    ASSERT_GT(daemon.pid(), 0);
    KeychainKeySource source;
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(1);
    bool done = false;
    source.prepare(KeyUse::Seal, [&done] { done = true; });
    EXPECT_FALSE(done) << "done runs later, never inside prepare";
    ASSERT_TRUE(spinUntil([&] { return done; }, std::chrono::seconds(10)));
    EXPECT_GT(ticks, 0) << "the event loop ran while the keychain was asked";

    // With the daemon stopped, an ask could not answer: key() answers from what prepare learnt.
    daemon.stop();
    const KeyResult result = source.key(KeyUse::Seal);
    daemon.resume();
    ASSERT_TRUE(result.key) << result.problem;
    EXPECT_EQ(source.asksMade(), 1);
    const std::optional<QByteArray> entry = keychainEntry();
    ASSERT_TRUE(entry);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(result.key->data()), SecretKey::size), *entry);

    // A context that is gone is not called back.
    auto owned = std::make_unique<KeychainKeySource>();
    KeychainKeySource& other = *owned;
    installKeySource(std::move(owned));
    bool called = false;
    {
        QObject shortLived;
        whenSealKeyReady(KeyUse::Open, &shortLived, [&called] { called = true; });
    }
    other.key(KeyUse::Open);  // joins the ask and returns once it has answered
    QCoreApplication::processEvents();
    EXPECT_EQ(other.asksMade(), 1);
    EXPECT_FALSE(called);
    installKeySource(nullptr);
}

// The daemon stopped for 4 s: the first seal falls back to the key file after
// one bounded ask, later ones do not ask again until the back-off has passed,
// and once the daemon answers again the keychain seals.
TEST_F(Keychain, StoppedDaemonIsAskedAgainOnlyAfterTheBackOff)
{
    using namespace std::chrono_literals;
    const KeyringDaemon daemon;
    ASSERT_GT(daemon.pid(), 0);
    // Sealed by the keychain while it answers.
    KeychainKeySource earlier;
    const KeyResult keychainKey = earlier.key(KeyUse::Seal);
    ASSERT_TRUE(keychainKey.key) << keychainKey.problem;
    const std::string keychainSealed = sealWithKey("Granite-Lark-4410", "keychain", *keychainKey.key);

    auto owned = std::make_unique<KeychainKeySource>(1000ms, 1500ms);
    KeychainKeySource* source = owned.get();
    installKeySource(std::move(owned));

    const auto stoppedAt = std::chrono::steady_clock::now();
    daemon.stop();
    std::vector<std::string> columns;
    for (int i = 0; i < 2; ++i) {
        SaveReport saved;
        captureOutput([&] { saved = saveWiFiConfigReported("settings.db", wifiWith("Stopped-" + std::to_string(i))); });
        EXPECT_TRUE(saved.saved) << saved.reason;
        columns.push_back(passwordColumn("settings.db"));
        EXPECT_TRUE(columns.back().starts_with("kelvaron-sealed:file:")) << columns.back();
    }
    RawDatabase("settings.db").execWithText("UPDATE wifi_config SET password = ?;", keychainSealed);
    WiFiConfig loaded;
    LoadReport report;
    captureOutput([&] { report = loadWiFiConfigReported("settings.db", loaded); });
    EXPECT_EQ(report.outcome, LoadOutcome::Failed);
    EXPECT_TRUE(report.passphraseUnopened);
    EXPECT_NE(report.reason.find("the keychain did not answer"), std::string::npos) << report.reason;
    EXPECT_EQ(loaded, wifiWith(""));
    EXPECT_EQ(source->asksMade(), 1) << "asked again within the back-off";

    std::this_thread::sleep_until(stoppedAt + 4s);
    daemon.resume();
    captureOutput([&] { EXPECT_TRUE(saveWiFiConfig("settings.db", wifiWith("Resumed"))); });
    const std::string resumed = passwordColumn("settings.db");
    EXPECT_TRUE(resumed.starts_with("kelvaron-sealed:keychain:")) << resumed;
    EXPECT_EQ(source->asksMade(), 2);

    // Everything sealed meanwhile opens.
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const OpenedPassphrase opened = openPassphrase(columns[i]);
        EXPECT_EQ(opened.plain, "Stopped-" + std::to_string(i)) << opened.problem;
    }
    EXPECT_EQ(openPassphrase(keychainSealed).plain, "Granite-Lark-4410");
    EXPECT_TRUE(loadWiFiConfig("settings.db", loaded));
    EXPECT_EQ(loaded, wifiWith("Resumed"));
    installKeychainKeySource();
}

// Two first seals racing on a keychain without a key, started together or a
// few milliseconds apart: both seal with the one key the keychain keeps.
TEST_F(Keychain, RacingFirstSealsShareOneKey)
{
    constexpr int kRounds = 40;
    int lost = 0, fellBack = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        deleteKeychainEntry();
        ASSERT_FALSE(keychainEntry());
        std::vector<std::unique_ptr<QProcess>> racers;
        for (int i = 0; i < 2; ++i) {
            auto racer = std::make_unique<QProcess>();
            racer->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            racer->start(QStringLiteral(KELVARON_FIRST_SEAL),
                         {QStringLiteral("racer%1.db").arg(i), QStringLiteral("Racer-%1-%2").arg(round).arg(i)});
            racers.push_back(std::move(racer));
        }
        for (auto& racer : racers)
            ASSERT_TRUE(racer->waitForReadyRead(10000) && racer->readLine().trimmed() == "ready");
        for (auto& racer : racers) {
            racer->write("go\n");
            racer->waitForBytesWritten(1000);
            if (round % 2 == 1)
                QThread::msleep(3);  // a few milliseconds apart
        }
        for (auto& racer : racers) {
            ASSERT_TRUE(racer->waitForFinished(20000));
            EXPECT_EQ(racer->exitCode(), 0);
        }
        const std::optional<QByteArray> entry = keychainEntry();
        ASSERT_TRUE(entry && entry->size() == static_cast<qsizetype>(SecretKey::size));
        SecretKey kept;
        std::copy(entry->cbegin(), entry->cend(), kept.data());
        for (int i = 0; i < 2; ++i) {
            const std::string column = passwordColumn("racer" + std::to_string(i) + ".db");
            if (!column.starts_with("kelvaron-sealed:keychain:")) {
                ++fellBack;
                continue;
            }
            const OpenedPassphrase opened = openWithKey(column, kept);
            if (opened.plain != "Racer-" + std::to_string(round) + "-" + std::to_string(i))
                ++lost;
        }
    }
    EXPECT_EQ(lost, 0) << "of " << 2 * kRounds << " racing seals";
    EXPECT_EQ(fellBack, 0) << "seals that went to the key file do not test the race";
}

}  // namespace
}  // namespace Kelvaron::StoreTest

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
