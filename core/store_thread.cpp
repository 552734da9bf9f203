// SPDX-License-Identifier: MIT
#include "core/store_thread.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <string>

namespace Kelvaron {

namespace {

// One thread, so the calls run one after another in the order given, kept
// for the application's life rather than made again after a pause. The
// application owns it: its end waits for the call under way (a SAVE pressed
// is not lost), and results posted meanwhile go with the pool.
QThreadPool& storePool()
{
    static QPointer<QThreadPool> pool;
    if (!pool) {
        pool = new QThreadPool(QCoreApplication::instance());
        pool->setObjectName(QStringLiteral("storeThread"));
        pool->setMaxThreadCount(1);
        pool->setExpiryTimeout(-1);
    }
    return *pool;
}

}  // namespace

void runInStoreThread(QObject* context, std::optional<KeyUse> keys, std::function<std::function<void()>()> work)
{
    std::shared_ptr<KeySource> answer;
    if (KeySource* installed = keys ? installedKeySource() : nullptr)
        answer = std::make_shared<KeyAnswer>(std::string(installed->tag()), installed->key(*keys));
    QThreadPool& pool = storePool();
    QPointer<QThreadPool> replyTo(&pool);
    QPointer<QObject> guard(context);
    pool.start([replyTo, guard, answer, work = std::move(work)] {
        std::function<void()> then;
        {
            const ThreadKeySource keysHere(answer.get());
            then = work();
        }
        // The pool lives until this call has returned.
        QMetaObject::invokeMethod(
            replyTo.data(),
            [guard, then = std::move(then)] {
                if (guard)
                    then();
            },
            Qt::QueuedConnection);
    });
}

}  // namespace Kelvaron
