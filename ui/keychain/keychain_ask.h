// SPDX-License-Identifier: MIT
// One bounded conversation with the desktop keychain for one save or open:
// read the seal key; for a seal where there is none, take the key creation
// lock (store/key_creation_lock.h), read again, and only then write a new key.
// Asynchronous, on the thread it lives on: `finished` is called once, after
// at most two answer times (one to read, one to make the key).
#pragma once

#include "store/key_creation_lock.h"
#include "store/key_source.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <functional>

namespace QKeychain {
class Job;
}

namespace Kelvaron {

struct KeychainAnswer {
    enum class Kind {
        Key,      // key holds the seal key
        NoEntry,  // the keychain answered and holds no key (an open was asked)
        Away,     // no answer in time, or an error: ask again later
        Broken,   // the entry is not a key; never replaced, since it may be one that values depend on
    };
    Kind kind = Kind::Away;
    std::optional<SecretKey> key;
    std::string problem;
};

class KeychainAsk : public QObject {
public:
    KeychainAsk(KeyUse use, std::chrono::milliseconds answerTime, std::filesystem::path lockDirectory,
                std::function<void(const KeychainAnswer&)> finished);

    void start();
    // A seal joining an ask begun for an open: a missing key is then made.
    void want(KeyUse use);

private:
    void readKey(void (KeychainAsk::*then)(QKeychain::Job*));
    void firstRead(QKeychain::Job* job);
    void tryLock();
    void readAgain(QKeychain::Job* job);
    void writeNewKey();
    void finish(const KeychainAnswer& answer);
    void finishAway(const QKeychain::Job* job);
    bool keyFrom(const QKeychain::Job* job);

    KeyUse use_;
    std::chrono::milliseconds answerTime_;
    std::filesystem::path lockDirectory_;
    std::function<void(const KeychainAnswer&)> finished_;
    QTimer deadline_;
    QTimer lockRetry_;
    std::optional<KeyCreationLock> lock_;
    bool done_ = false;
};

}  // namespace Kelvaron
