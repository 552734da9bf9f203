// SPDX-License-Identifier: MIT
// Waits until every store call handed to the store's thread so far has run
// and its result has been shown: a page opened or a SAVE pressed is then as
// far as a technician would see it a moment later. A wait for the keychain
// that comes before a store call is not waited for.
#pragma once

#include "core/store_thread.h"

#include <QCoreApplication>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

namespace Kelvaron::Test {

// The store's thread runs its calls in order and their results come back in
// order, so once a call handed over now is back, so are all before it.
// `work` runs there first (it must not touch the window).
inline bool storeSettled(std::function<void()> work = [] {})
{
    auto done = std::make_shared<bool>(false);
    runInStoreThread(QCoreApplication::instance(), std::nullopt, [done, work = std::move(work)] {
        work();
        return std::function<void()>([done] { *done = true; });
    });
    return QTest::qWaitFor([&] { return *done; }, 30000);
}

}  // namespace Kelvaron::Test
