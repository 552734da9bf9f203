// SPDX-License-Identifier: MIT
#include "provision/platform.h"

#include "store/dpapi_key_source.h"
#include "store/key_source.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include <windows.h>

namespace Kelvaron::Provision {

namespace {

// The console's settings as the program found them, put back when it ends:
// the console outlives the program (the prompt it was started from).
class ConsoleSettings {
public:
    ConsoleSettings() : outputCodePage_(::GetConsoleOutputCP())
    {
        for (Stream& stream : streams_)
            stream.isConsole = ::GetConsoleMode(stream.handle, &stream.mode) != 0;
    }
    ConsoleSettings(const ConsoleSettings&) = delete;
    ConsoleSettings& operator=(const ConsoleSettings&) = delete;
    ~ConsoleSettings()
    {
        for (const Stream& stream : streams_)
            if (stream.isConsole)
                ::SetConsoleMode(stream.handle, stream.mode);
        if (outputCodePage_ != 0)
            ::SetConsoleOutputCP(outputCodePage_);
    }

    // UTF-8, as every text of the program is (its manifest's code page), and
    // escape codes processed where the console can (Windows 10 and later):
    // standardOutputIsTerminal asks the console whether it took them.
    void prepare() const
    {
        if (outputCodePage_ != 0)
            ::SetConsoleOutputCP(CP_UTF8);
        for (const Stream& stream : streams_)
            if (stream.isConsole)
                ::SetConsoleMode(stream.handle, stream.mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    }

private:
    struct Stream {
        HANDLE handle;
        DWORD mode = 0;
        bool isConsole = false;
    };
    UINT outputCodePage_;  // 0: no console
    Stream streams_[2] = {{::GetStdHandle(STD_OUTPUT_HANDLE)}, {::GetStdHandle(STD_ERROR_HANDLE)}};
};

}  // namespace

void installPassphraseKey() { installKeySource(makeDpapiKeySource()); }

void prepareTerminal()
{
    static const ConsoleSettings found;
    found.prepare();
}

// A console answers GetConsoleMode; a file or a pipe does not. Its escape
// codes are shown only where ENABLE_VIRTUAL_TERMINAL_PROCESSING is on.
bool standardOutputIsTerminal()
{
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0
           && (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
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

QString resolvedPortName(const QString& port)
{
    QString name = port;
    if (name.startsWith(R"(\\.\)"))
        name.remove(0, 4);
    return name.toUpper();
}

// The registry's device properties are not read yet: the record says nothing
// of the device rather than something unsure.
DeviceFacts deviceFacts(const QString&) { return {}; }

}  // namespace Kelvaron::Provision
