// SPDX-License-Identifier: MIT
#include "provision/platform.h"

#include "store/dpapi_key_source.h"
#include "store/key_source.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include <windows.h>

namespace Kelvaron::Provision {

void installPassphraseKey() { installKeySource(makeDpapiKeySource()); }

// A console answers GetConsoleMode; a file or a pipe does not.
bool standardOutputIsTerminal()
{
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

bool standardOutputWritable()
{
    const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
    return output != nullptr && output != INVALID_HANDLE_VALUE;
}

// A write to a closed pipe fails with an error there anyway.
void reportBrokenPipeAsError() { }

namespace {

QPointer<QObject> stopContext;
std::function<void(int)> stopCall;

// Called on a thread of the system's: the stop goes to the context's thread.
BOOL WINAPI passOn(DWORD event)
{
    const int status = event == CTRL_C_EVENT ? 130 : 143;
    QObject* context = stopContext.data();
    if (!context)
        return FALSE;
    QMetaObject::invokeMethod(
        context, [status] { stopCall(status); }, Qt::QueuedConnection);
    return TRUE;
}

}  // namespace

void onStopRequest(QObject* context, std::function<void(int status)> stop)
{
    stopContext = context;
    stopCall = std::move(stop);
    ::SetConsoleCtrlHandler(passOn, TRUE);
}

std::optional<std::uint64_t> deviceNumberOf(const QString& /*portName*/) { return std::nullopt; }

}  // namespace Kelvaron::Provision
