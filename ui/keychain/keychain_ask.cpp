// SPDX-License-Identifier: MIT
#include "ui/keychain/keychain_ask.h"

#include "ui/keychain/keychain_key_source.h"

#include <qt6keychain/keychain.h>

#include <memory>

namespace Kelvaron {

namespace {

constexpr std::chrono::milliseconds lockRetryInterval{10};

// Wipes key bytes we hold. A buffer still shared with a job is copied first
// (QByteArray detaches on write), so the job's own data is never changed.
void wipe(QByteArray& bytes) { sodium_memzero(bytes.data(), static_cast<std::size_t>(bytes.size())); }

QString text(const char* latin1) { return QString::fromLatin1(latin1); }

}  // namespace

KeychainAsk::KeychainAsk(KeyUse use, std::chrono::milliseconds answerTime, std::filesystem::path lockDirectory,
                         std::function<void(const KeychainAnswer&)> finished)
    : use_(use), answerTime_(answerTime), lockDirectory_(std::move(lockDirectory)), finished_(std::move(finished))
{
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, [this] {
        finish({KeychainAnswer::Kind::Away, std::nullopt, "the keychain did not answer"});
    });
    lockRetry_.setInterval(lockRetryInterval);
    connect(&lockRetry_, &QTimer::timeout, this, &KeychainAsk::tryLock);
}

void KeychainAsk::start()
{
    deadline_.start(answerTime_);
    readKey(&KeychainAsk::firstRead);
}

void KeychainAsk::want(KeyUse use)
{
    if (use == KeyUse::Seal)
        use_ = KeyUse::Seal;
}

// A job that never answers is left to itself; it deletes itself if it ever
// finishes, and its late answer no longer reaches an ask that has ended.
void KeychainAsk::readKey(void (KeychainAsk::*then)(QKeychain::Job*))
{
    auto* job = new QKeychain::ReadPasswordJob(text(KeychainKeySource::serviceName));
    job->setAutoDelete(true);
    job->setKey(text(KeychainKeySource::entryName));
    connect(job, &QKeychain::Job::finished, this, [this, then](QKeychain::Job* finished) {
        if (!done_)
            (this->*then)(finished);
    });
    job->start();
}

void KeychainAsk::firstRead(QKeychain::Job* job)
{
    if (keyFrom(job))
        return;
    if (job->error() != QKeychain::EntryNotFound)
        return finishAway(job);
    if (use_ == KeyUse::Open)
        return finish({KeychainAnswer::Kind::NoEntry, std::nullopt, "no key in the keychain"});
    // The first key: a time of its own to take the lock, read again and write.
    deadline_.start(answerTime_);
    tryLock();
}

void KeychainAsk::tryLock()
{
    KeyCreationLock lock = KeyCreationLock::tryTake(lockDirectory_);
    if (lock.heldElsewhere()) {
        if (!lockRetry_.isActive())
            lockRetry_.start();
        return;
    }
    lockRetry_.stop();
    // Without a home for the lock the key is still made; only a race could lose it.
    if (lock.held())
        lock_.emplace(std::move(lock));
    readKey(&KeychainAsk::readAgain);
}

// Inside the lock: another process may have made the key meanwhile.
void KeychainAsk::readAgain(QKeychain::Job* job)
{
    if (keyFrom(job))
        return;
    if (job->error() != QKeychain::EntryNotFound)
        return finishAway(job);
    writeNewKey();
}

void KeychainAsk::writeNewKey()
{
    const SecretKey key = SecretKey::random();
    QByteArray bytes(reinterpret_cast<const char*>(key.data()), static_cast<qsizetype>(SecretKey::size));
    auto* job = new QKeychain::WritePasswordJob(text(KeychainKeySource::serviceName));
    job->setAutoDelete(true);
    job->setKey(text(KeychainKeySource::entryName));
    job->setBinaryData(bytes);
    wipe(bytes);
    // The lock goes with the write, whenever it ends: a write that answers
    // late may still land, and no other process may write before it does.
    auto lock = std::make_shared<std::optional<KeyCreationLock>>(std::move(lock_));
    lock_.reset();
    connect(job, &QKeychain::Job::finished, job, [lock] { lock->reset(); });
    connect(job, &QKeychain::Job::finished, this, [this, key](QKeychain::Job* finished) {
        if (done_)
            return;
        if (finished->error() != QKeychain::NoError)
            return finishAway(finished);
        finish({KeychainAnswer::Kind::Key, key, {}});
    });
    job->start();
}

bool KeychainAsk::keyFrom(const QKeychain::Job* job)
{
    if (job->error() != QKeychain::NoError)
        return false;
    QByteArray data = static_cast<const QKeychain::ReadPasswordJob*>(job)->binaryData();
    if (data.size() != static_cast<qsizetype>(SecretKey::size)) {
        wipe(data);
        finish({KeychainAnswer::Kind::Broken, std::nullopt, "the keychain holds a key of the wrong size"});
        return true;
    }
    SecretKey key;
    std::copy(data.cbegin(), data.cend(), key.data());
    wipe(data);
    finish({KeychainAnswer::Kind::Key, key, {}});
    return true;
}

void KeychainAsk::finishAway(const QKeychain::Job* job)
{
    finish({KeychainAnswer::Kind::Away, std::nullopt, "the keychain failed: " + job->errorString().toStdString()});
}

void KeychainAsk::finish(const KeychainAnswer& answer)
{
    if (done_)
        return;
    done_ = true;
    deadline_.stop();
    lockRetry_.stop();
    lock_.reset();
    finished_(answer);
}

}  // namespace Kelvaron
