// SPDX-License-Identifier: MIT
#include "ui/keychain/keychain_key_source.h"

#include "store/key_file_source.h"
#include "ui/keychain/keychain_ask.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QThread>

namespace Kelvaron {

namespace {

// False when no application object exists, as well as on any other thread.
bool onApplicationThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

}  // namespace

KeychainKeySource::KeychainKeySource(std::chrono::milliseconds answerTime, std::chrono::milliseconds retryAfter,
                                     std::filesystem::path lockDirectory, KeychainWait wait)
    : answerTime_(answerTime), retryAfter_(retryAfter), lockDirectory_(std::move(lockDirectory)), wait_(wait)
{
}

// The ask's callback captures this source, so an ask still running must not outlive it. The
// QPointer is null if the application has already deleted the ask, and deleting null does nothing.
KeychainKeySource::~KeychainKeySource() { delete ask_.data(); }

std::filesystem::path KeychainKeySource::defaultLockDirectory() { return KeyFileSource::defaultDirectory(); }

// Answers from remembered state alone; nullopt means the keychain has to be asked. A held key
// comes first, so a later failure cannot hide it.
std::optional<KeyResult> KeychainKeySource::answerNow(KeyUse use) const
{
    if (key_)
        return KeyResult{key_, {}};
    if (!broken_.empty())
        return KeyResult{std::nullopt, broken_};
    const Clock::time_point now = Clock::now();
    // With a retryAfter of 60000 ms, a failure at second 10 answers both seals and opens with its
    // reason until second 70.
    if (now < retryAt_)
        return KeyResult{std::nullopt, awayReason_};
    // Opens only: a seal must go on to an ask, which can create the missing key.
    if (use == KeyUse::Open && now < noEntryUntil_)
        return KeyResult{std::nullopt, "no key in the keychain"};
    return std::nullopt;
}

KeyResult KeychainKeySource::key(KeyUse use)
{
    if (std::optional<KeyResult> known = answerNow(use))
        return *known;
    if (!onApplicationThread())
        return {std::nullopt, "the keychain is reachable only from the application's thread"};
    // The empty callback is enough, because answered() stores the outcome where the next call
    // finds it.
    if (wait_ == KeychainWait::Never) {
        ask(use, [] {});
        return {std::nullopt, "the keychain was not asked ahead"};
    }

    // Shared with the ask: should the loop be left early (the application
    // quitting), the ask may answer after this call has returned.
    struct Wait {
        QEventLoop* loop = nullptr;
        bool answered = false;
    };
    auto wait = std::make_shared<Wait>();
    QEventLoop loop;
    ask(use, [wait] {
        wait->answered = true;
        if (wait->loop)
            wait->loop->quit();
    });
    // An answer given inside ask() skips the loop: a quit() before exec() has no effect, so exec()
    // would wait for a wake-up already spent.
    if (!wait->answered) {
        wait->loop = &loop;
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        // The loop dies with this call, so a late answer must find no pointer to it.
        wait->loop = nullptr;
    }
    if (std::optional<KeyResult> known = answerNow(use))
        return *known;
    return {std::nullopt, awayReason_.empty() ? "the keychain did not answer" : awayReason_};
}

void KeychainKeySource::prepare(KeyUse use, const std::function<void()>& answered)
{
    if (answerNow(use) || !onApplicationThread())
        return answered();
    ask(use, answered);
}

void KeychainKeySource::ask(KeyUse use, std::function<void()> whenAnswered)
{
    // Queued before the ask starts, so even an immediate answer reaches this caller.
    waiting_.push_back(std::move(whenAnswered));
    if (ask_) {
        ask_->want(use);
        return;
    }
    ++asksMade_;
    ask_ = new KeychainAsk(use, answerTime_, lockDirectory_, [this](const KeychainAnswer& a) { answered(a); });
    ask_->setParent(QCoreApplication::instance());
    ask_->start();
}

// Stores the outcome before running the callbacks, since they may call key() straight away.
void KeychainKeySource::answered(const KeychainAnswer& answer)
{
    const Clock::time_point now = Clock::now();
    switch (answer.kind) {
    case KeychainAnswer::Kind::Key:
        key_ = answer.key;
        break;
    case KeychainAnswer::Kind::NoEntry:
        noEntryUntil_ = now + noEntryKeptFor;
        break;
    case KeychainAnswer::Kind::Away:
        awayReason_ = answer.problem;
        retryAt_ = now + retryAfter_;
        break;
    case KeychainAnswer::Kind::Broken:
        broken_ = answer.problem;
        break;
    }
    // The ask is still on the stack of its own callback: it goes once that returns.
    ask_->deleteLater();
    ask_ = nullptr;
    // The list is moved out and ask_ cleared first, so a callback that asks again starts a new ask
    // and does not change the vector being looped over.
    std::vector<std::function<void()>> waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& whenAnswered : waiting)
        whenAnswered();
}

void installKeychainKeySource(KeychainWait wait)
{
    // Uses the default times and lock directory; only the waiting behaviour is the caller's
    // choice.
    installKeySource(std::make_unique<KeychainKeySource>(KeychainKeySource::defaultAnswerTime,
                                                         KeychainKeySource::defaultRetryAfter,
                                                         KeychainKeySource::defaultLockDirectory(), wait));
}

}  // namespace Kelvaron
