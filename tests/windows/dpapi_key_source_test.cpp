// SPDX-License-Identifier: MIT
// The seal key kept by the user's data protection (DPAPI), in a real folder:
// made once at the first seal and read back by a later process, refused (and
// left as it is) when the file holds anything but our own protected key, and
// a passphrase sealed on Linux failing to open here as a copy from another
// account does. Runs on Windows (under Wine in the cross build).
#include "store/dpapi_key_source.h"
#include "store/passphrase_seal.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <windows.h>

#include <dpapi.h>

#include <filesystem>

using namespace Kelvaron;

namespace {

QByteArray contentsOf(const std::filesystem::path& path)
{
    QFile file(QString::fromStdWString(path.wstring()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const std::filesystem::path& path, const QByteArray& bytes)
{
    QFile file(QString::fromStdWString(path.wstring()));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A blob another program protected for the same user, without our purpose.
QByteArray protectedByAnotherProgram(const QByteArray& secret)
{
    DATA_BLOB plain{static_cast<DWORD>(secret.size()), reinterpret_cast<BYTE*>(const_cast<char*>(secret.data()))};
    DATA_BLOB blob{0, nullptr};
    if (!::CryptProtectData(&plain, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &blob))
        return {};
    QByteArray bytes(reinterpret_cast<const char*>(blob.pbData), static_cast<qsizetype>(blob.cbData));
    ::LocalFree(blob.pbData);
    return bytes;
}

QByteArray keyBytes(const SecretKey& key)
{
    return QByteArray(reinterpret_cast<const char*>(key.data()), static_cast<qsizetype>(SecretKey::size));
}

}  // namespace

class DpapiKeySourceTest : public QObject {
    Q_OBJECT
private slots:
    void madeOnceAndReadBack();
    void refusesWhatIsNotOurKey_data();
    void refusesWhatIsNotOurKey();
    void valuesOfOtherSystemsDoNotOpen();
};

void DpapiKeySourceTest::madeOnceAndReadBack()
{
    QTemporaryDir temp;
    const std::filesystem::path directory = std::filesystem::path(temp.path().toStdWString()) / L"Kelvaron";
    DpapiKeySource first(directory);
    QCOMPARE(first.tag(), "dpapi");

    const KeyResult none = first.key(KeyUse::Open);
    QVERIFY(!none.key);
    QVERIFY2(none.problem.starts_with("no protected key file"), none.problem.c_str());
    QVERIFY(!std::filesystem::exists(first.keyFilePath()));

    const KeyResult made = first.key(KeyUse::Seal);
    QVERIFY2(made.key, made.problem.c_str());
    const QByteArray blob = contentsOf(first.keyFilePath());
    QVERIFY(!blob.isEmpty());
    QVERIFY2(!blob.contains(keyBytes(*made.key)), "the key is in the file in plain");

    DpapiKeySource later(directory);  // as a later start of the program
    const KeyResult read = later.key(KeyUse::Open);
    QVERIFY2(read.key, read.problem.c_str());
    QCOMPARE(keyBytes(*read.key), keyBytes(*made.key));
    QCOMPARE(contentsOf(later.keyFilePath()), blob);  // read, not made again

    const std::string sealed = sealWithKey("Juniper-Delta-3390", later.tag(), *read.key);
    const OpenedPassphrase opened = openWithKey(sealed, *first.key(KeyUse::Open).key);
    QCOMPARE(opened.status, OpenStatus::Opened);
    QCOMPARE(opened.plain, "Juniper-Delta-3390");
}

void DpapiKeySourceTest::refusesWhatIsNotOurKey_data()
{
    QTest::addColumn<QByteArray>("contents");
    const QByteArray secret(32, 'k');
    QTest::newRow("another program's protected key") << protectedByAnotherProgram(secret);
    QTest::newRow("a raw key") << secret;
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("damaged") << protectedByAnotherProgram(secret).left(40);
    QTest::newRow("far too large") << QByteArray(qsizetype{64} * 1024, 'x');
}

// A file that does not open as our key is reported for both uses and never
// replaced: values may depend on the key it once held.
void DpapiKeySourceTest::refusesWhatIsNotOurKey()
{
    QFETCH(QByteArray, contents);
    QTemporaryDir temp;
    const std::filesystem::path directory(temp.path().toStdWString());
    DpapiKeySource source(directory);
    writeFile(source.keyFilePath(), contents);
    for (const KeyUse use : {KeyUse::Open, KeyUse::Seal}) {
        const KeyResult result = source.key(use);
        QVERIFY(!result.key);
        QVERIFY(!result.problem.empty());
    }
    QCOMPARE(contentsOf(source.keyFilePath()), contents);
}

// A settings.db sealed on Linux names the keychain or the key file; neither
// has a key here, so its passphrase fails to open (the failed load), while a
// value sealed here opens.
void DpapiKeySourceTest::valuesOfOtherSystemsDoNotOpen()
{
    QTemporaryDir temp;
    installKeySource(std::make_unique<DpapiKeySource>(std::filesystem::path(temp.path().toStdWString())));
    const SealedPassphrase here = sealPassphrase("Juniper-Delta-3390");
    QVERIFY2(here.column, here.problem.c_str());
    QVERIFY(here.column->starts_with("kelvaron-sealed:dpapi:"));
    QCOMPARE(openPassphrase(*here.column).plain, "Juniper-Delta-3390");

    QVERIFY(startSodium());
    const SecretKey linuxKey = SecretKey::random();
    for (const char* tag : {"keychain", "file"}) {
        const OpenedPassphrase opened = openPassphrase(sealWithKey("Juniper-Delta-3390", tag, linuxKey));
        QCOMPARE(opened.status, OpenStatus::Failed);
        QVERIFY(opened.plain.empty());
        QVERIFY(!opened.problem.empty());
    }
    installKeySource(nullptr);
}

QTEST_GUILESS_MAIN(DpapiKeySourceTest)
#include "dpapi_key_source_test.moc"
