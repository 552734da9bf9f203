// SPDX-License-Identifier: MIT
#include "core/seal_key_ready.h"

#include <QPointer>

namespace Kelvaron {

namespace {

// Later, on the thread of `context`, unless it is gone by then.
void callLater(QObject* context, std::function<void()> done)
{
    if (context && done)
        QMetaObject::invokeMethod(context, std::move(done), Qt::QueuedConnection);
}

}  // namespace

bool sealKeyMayWait()
{
    const KeySource* source = installedKeySource();
    return source && source->mayWait();
}

void whenSealKeyReady(KeyUse use, QObject* context, std::function<void()> ready)
{
    KeySource* source = installedKeySource();
    if (!source)
        return callLater(context, std::move(ready));
    QPointer<QObject> guarded(context);
    source->prepare(use,
                    [guarded, ready = std::move(ready)]() mutable { callLater(guarded.data(), std::move(ready)); });
}

}  // namespace Kelvaron
