#include "ui/keychain_key_source.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace Kelvaron {

namespace {

struct JobAnswer {
    bool answered = false;
    QKeychain::Error error = QKeychain::OtherError;
    std::string errorText;
    QByteArray data;  // read jobs
};

// Runs one keychain job to its end or until answerTime passes. A job that
// never answers is left to itself; it deletes itself if it ever finishes.
JobAnswer runJob(QKeychain::Job* job, std::chrono::milliseconds answerTime)
{
    JobAnswer answer;
    QEventLoop loop;
    job->setAutoDelete(true);
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&answer, &loop](QKeychain::Job* finished) {
        answer.answered = true;
        answer.error = finished->error();
        answer.errorText = finished->errorString().toStdString();
        if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(finished))
            answer.data = read->binaryData();
        loop.quit();
    });
    QTimer::singleShot(answerTime, &loop, &QEventLoop::quit);
    job->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return answer;
}

// Wipes key bytes we hold. A buffer still shared with a job is copied first
// (QByteArray detaches on write), so the job's own data is never changed.
void wipe(QByteArray& bytes)
{
    sodium_memzero(bytes.data(), static_cast<std::size_t>(bytes.size()));
}

std::string keychainProblem(const JobAnswer& answer)
{
    if (!answer.answered)
        return "the keychain did not answer";
    return "the keychain failed: " + answer.errorText;
}

}  // namespace

KeychainKeySource::KeychainKeySource(std::chrono::milliseconds answerTime) : answerTime_(answerTime) {}

KeyResult KeychainKeySource::key(KeyUse use)
{
    if (key_)
        return {key_, {}};
    if (!unavailable_.empty())
        return {std::nullopt, unavailable_};
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread())
        return {std::nullopt, "the keychain is reachable only from the application's thread"};

    auto* read = new QKeychain::ReadPasswordJob(QString::fromLatin1(serviceName));
    read->setKey(QString::fromLatin1(entryName));
    JobAnswer found = runJob(read, answerTime_);
    if (found.answered && found.error == QKeychain::NoError) {
        // A keychain entry of another size is reported, never replaced: it may
        // be the key of passphrases already stored.
        if (found.data.size() != static_cast<qsizetype>(SecretKey::size)) {
            wipe(found.data);
            unavailable_ = "the keychain holds a key of the wrong size";
            return {std::nullopt, unavailable_};
        }
        SecretKey key;
        std::copy(found.data.cbegin(), found.data.cend(), key.data());
        wipe(found.data);
        key_ = key;
        return {key_, {}};
    }
    if (!found.answered || found.error != QKeychain::EntryNotFound) {
        unavailable_ = keychainProblem(found);
        return {std::nullopt, unavailable_};
    }
    if (use == KeyUse::Open)
        return {std::nullopt, "no key in the keychain"};

    const SecretKey key = SecretKey::random();
    QByteArray bytes(reinterpret_cast<const char*>(key.data()), static_cast<qsizetype>(SecretKey::size));
    auto* write = new QKeychain::WritePasswordJob(QString::fromLatin1(serviceName));
    write->setKey(QString::fromLatin1(entryName));
    write->setBinaryData(bytes);
    const JobAnswer stored = runJob(write, answerTime_);
    wipe(bytes);
    if (!stored.answered || stored.error != QKeychain::NoError) {
        unavailable_ = keychainProblem(stored);
        return {std::nullopt, unavailable_};
    }
    key_ = key;
    return {key_, {}};
}

void installKeychainKeySource()
{
    installKeySource(std::make_unique<KeychainKeySource>());
}

}  // namespace Kelvaron
