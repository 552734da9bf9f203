// SPDX-License-Identifier: MIT
// The window's store calls, off the window's thread. Each opens its own
// connection (as every store call does) on the store's one thread, after
// every call handed over before it, so a CONFIGURE pressed after a SAVE
// reads what was saved; a lock another program holds is waited for there.
// The result comes back by a queued call.
//
//   runInStoreThread<SaveReport>(page, std::nullopt,
//       [record] { return saveLoRaConfigReported("settings.db", record); },
//       [page](SaveReport report) { page->show(report); });
#pragma once

#include "store/key_source.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace Kelvaron {

// Runs `work` on the store's thread and then what it returns on the thread of
// `context`, unless `context` is gone by then. With `keys`, the installed key
// source's answer for that use is taken now, on this thread, and is the one
// the work seals or opens with: the source must answer at once (the keychain
// was asked ahead, keychain_wait.h). Without, the work uses no installed
// source. Needs a QCoreApplication; the application waits for the calls
// under way when it ends.
void runInStoreThread(QObject* context, std::optional<KeyUse> keys, std::function<std::function<void()>()> work);

// The same with a result: `done(result)` on the thread of `context`.
template <class Result, class Work, class Done>
void runInStoreThread(QObject* context, std::optional<KeyUse> keys, Work work, Done done)
{
    runInStoreThread(context, keys, [work = std::move(work), done = std::move(done)]() -> std::function<void()> {
        auto result = std::make_shared<Result>(work());
        return [done, result] { done(std::move(*result)); };
    });
}

}  // namespace Kelvaron
