// SPDX-License-Identifier: MIT
// The port on Windows: a COM port opened with Win32 for overlapped I/O, so
// one thread may wait in a read while the window's thread writes. A reader
// thread of the port's own waits for the first byte, takes what else is
// waiting, keeps it in a buffer under a lock and tells the window's thread
// with a queued call; readAll() there takes the buffer. A line is written
// under one deadline: on a time-out the write is cancelled and what the
// driver still queues is purged. startLine does the same on a writer thread
// and reports to the window's thread with a queued call.
#include "link/serial_port.h"

#include <QMetaObject>

#include <windows.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace Kelvaron {

namespace {

struct HandleCloser {
    void operator()(HANDLE handle) const
    {
        if (handle != nullptr && handle != INVALID_HANDLE_VALUE)
            ::CloseHandle(handle);
    }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

UniqueHandle manualResetEvent() { return UniqueHandle(::CreateEventW(nullptr, TRUE, FALSE, nullptr)); }

// The system's message for a Win32 error code, without its closing full stop.
QString systemText(DWORD error)
{
    std::array<wchar_t, 512> text{};
    const DWORD length = ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                                          text.data(), static_cast<DWORD>(text.size()), nullptr);
    QString message = QString::fromWCharArray(text.data(), static_cast<qsizetype>(length)).trimmed();
    if (message.endsWith('.'))
        message.chop(1);
    return message.isEmpty() ? QString("error %1").arg(error) : message;
}

OpenError openErrorOf(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return OpenError::NotFound;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return OpenError::PermissionDenied;
    default:
        return OpenError::Other;
    }
}

// The errors of a read on a port whose device went away (a USB adapter
// pulled; under Wine the far end of the pseudo-terminal closed: a broken pipe).
bool meansVanished(DWORD error)
{
    return error == ERROR_ACCESS_DENIED || error == ERROR_OPERATION_ABORTED || error == ERROR_BAD_COMMAND
           || error == ERROR_DEVICE_REMOVED || error == ERROR_FILE_NOT_FOUND || error == ERROR_GEN_FAILURE
           || error == ERROR_BROKEN_PIPE;
}

// 115200 baud, 8N1, no flow control, DTR and RTS off. A port without modem
// lines may refuse the lines' part; the line settings are what must hold.
bool setLineSettings(HANDLE port)
{
    DCB settings{};
    settings.DCBlength = sizeof settings;
    if (!::GetCommState(port, &settings))
        return false;
    settings.BaudRate = CBR_115200;
    settings.ByteSize = 8;
    settings.Parity = NOPARITY;
    settings.StopBits = ONESTOPBIT;
    settings.fBinary = TRUE;
    settings.fParity = FALSE;
    settings.fOutxCtsFlow = FALSE;
    settings.fOutxDsrFlow = FALSE;
    settings.fDtrControl = DTR_CONTROL_DISABLE;
    settings.fRtsControl = RTS_CONTROL_DISABLE;
    settings.fDsrSensitivity = FALSE;
    settings.fOutX = FALSE;
    settings.fInX = FALSE;
    settings.fErrorChar = FALSE;
    settings.fNull = FALSE;
    settings.fAbortOnError = FALSE;
    if (::SetCommState(port, &settings))
        return true;
    DCB now{};
    now.DCBlength = sizeof now;
    return ::GetCommState(port, &now) && now.BaudRate == CBR_115200 && now.ByteSize == 8 && now.Parity == NOPARITY
           && now.StopBits == ONESTOPBIT;
}

// Reads wait for their bytes without a time-out (the reader asks for one
// byte, then for what is waiting); writes are timed by the writer itself.
bool setNoTimeouts(HANDLE port)
{
    COMMTIMEOUTS timeouts{};
    return ::SetCommTimeouts(port, &timeouts) != 0;
}

class Win32SerialPort final : public SerialPort {
public:
    ~Win32SerialPort() override { close(); }
    Win32SerialPort() = default;
    Win32SerialPort(const Win32SerialPort&) = delete;
    Win32SerialPort& operator=(const Win32SerialPort&) = delete;

    bool open(const QString& name) override
    {
        close();
        const QString path = name.startsWith(R"(\\.\)") ? name : R"(\\.\)" + name;
        HANDLE opened = ::CreateFileW(reinterpret_cast<const wchar_t*>(path.utf16()), GENERIC_READ | GENERIC_WRITE, 0,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
        if (opened == INVALID_HANDLE_VALUE)
            return failed(name, ::GetLastError());
        UniqueHandle port(opened);
        if (!setLineSettings(port.get()) || !setNoTimeouts(port.get()) || !::SetCommMask(port.get(), EV_RXCHAR))
            return failed(name, ::GetLastError());
        ::EscapeCommFunction(port.get(), CLRDTR);
        ::EscapeCommFunction(port.get(), CLRRTS);
        UniqueHandle stop = manualResetEvent();
        UniqueHandle written = manualResetEvent();
        UniqueHandle cancelLine = manualResetEvent();
        if (!stop || !written || !cancelLine)
            return failed(name, ::GetLastError());

        port_ = std::move(port);
        stop_ = std::move(stop);
        writeDone_ = std::move(written);
        cancelLine_ = std::move(cancelLine);
        if (!startReader()) {
            const DWORD error = ERROR_NOT_ENOUGH_MEMORY;
            close();
            return failed(name, error);
        }
        failure_ = {};
        return true;
    }

    // Never throws, also after a thread failed to start.
    void close() override
    {
        if (!port_)
            return;
        ++opening_;               // what the reader still hands over belongs to no opening
        ::SetEvent(stop_.get());  // ends the reader and a write under way
        if (reader_.joinable())
            reader_.join();
        if (writer_.joinable())
            writer_.join();
        port_.reset();
        stop_.reset();
        writeDone_.reset();
        cancelLine_.reset();
        const std::lock_guard lock(mutex_);
        received_.clear();
    }

    bool isOpen() const override { return port_ != nullptr; }
    const OpenFailure& openFailure() const override { return failure_; }

    QByteArray readAll() override
    {
        const std::lock_guard lock(mutex_);
        return std::exchange(received_, {});
    }

    // The reader may hold bytes it has taken from the driver and not yet
    // handed over: it is stopped while the driver's queue and the buffer are
    // emptied, then started again under a new opening number, so that what the
    // old one still reports (a loss already queued) closes nothing now. The
    // stop ends a write under way too: not while a line goes out.
    void discardInput() override
    {
        if (!port_)
            return;
        ::SetEvent(stop_.get());
        if (reader_.joinable())
            reader_.join();
        if (writer_.joinable())
            writer_.join();
        ::PurgeComm(port_.get(), PURGE_RXCLEAR);
        {
            const std::lock_guard lock(mutex_);
            received_.clear();
        }
        ::ResetEvent(stop_.get());
        ++opening_;
        if (!startReader())
            reportLoss(opening_, ERROR_NOT_ENOUGH_MEMORY);
    }

    LineWrite writeLine(std::string_view bytes, std::chrono::steady_clock::time_point deadline) override
    {
        LineWrite result;
        if (!port_) {
            result.error = ERROR_INVALID_HANDLE;
            return result;
        }
        while (result.handed < bytes.size() && result.error == 0) {
            const DWORD size = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - result.handed, 1U << 20U));
            const DWORD taken = writeOnce(bytes.data() + result.handed, size, deadline, result.error);
            result.handed += taken;
            if (taken < size && result.error == 0
                && (std::chrono::steady_clock::now() >= deadline
                    || ::WaitForSingleObject(stop_.get(), 0) == WAIT_OBJECT_0
                    || ::WaitForSingleObject(cancelLine_.get(), 0) == WAIT_OBJECT_0))
                break;
        }
        result.whole = result.handed == bytes.size();
        if (!result.whole) {
            // What the driver still queues of the line never goes out now.
            COMSTAT status{};
            DWORD errors = 0;
            if (::ClearCommError(port_.get(), &errors, &status))
                result.discarded = status.cbOutQue;
            ::PurgeComm(port_.get(), PURGE_TXABORT | PURGE_TXCLEAR);
        }
        return result;
    }

    void startLine(std::string bytes, std::chrono::steady_clock::time_point deadline) override
    {
        if (!port_) {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    emit lineWritten({0, false, ERROR_INVALID_HANDLE, 0});
                },
                Qt::QueuedConnection);
            return;
        }
        // One line at a time, as on Linux: a line still going out is ended
        // unreported, as a close ends it, without waiting for its deadline.
        if (writer_.joinable()) {
            ::SetEvent(cancelLine_.get());
            writer_.join();
        }
        ::ResetEvent(cancelLine_.get());
        const unsigned opening = opening_;
        const unsigned line = ++line_;
        const auto report = [this, opening, line](LineWrite written) {
            QMetaObject::invokeMethod(
                this,
                [this, opening, line, written] {
                    if (opening == opening_ && line == line_)
                        emit lineWritten(written);
                },
                Qt::QueuedConnection);
        };
        try {
            writer_ =
                std::thread([this, report, bytes = std::move(bytes), deadline] { report(writeLine(bytes, deadline)); });
        } catch (const std::system_error&) {
            report({0, false, ERROR_NOT_ENOUGH_MEMORY, 0});
        }
    }

    QString errorText(int error) const override { return systemText(static_cast<DWORD>(error)); }

private:
    // False when the system cannot start the thread.
    bool startReader()
    {
        const unsigned opening = opening_;
        try {
            reader_ = std::thread([this, opening] { readUntilStopped(opening); });
        } catch (const std::system_error&) {
            return false;
        }
        return true;
    }

    void reportLoss(unsigned opening, DWORD error)
    {
        QMetaObject::invokeMethod(
            this, [this, opening, error] { lost(opening, error); }, Qt::QueuedConnection);
    }

    bool failed(const QString& name, DWORD error)
    {
        failure_ = describeOpenFailure(name, openErrorOf(error), systemText(error));
        return false;
    }

    // One overlapped write, waited for until the deadline and cancelled then.
    // Returns the bytes the port took; a failure other than the cancel sets `error`.
    DWORD writeOnce(const char* data, DWORD size, std::chrono::steady_clock::time_point deadline, int& error)
    {
        OVERLAPPED operation{};
        operation.hEvent = writeDone_.get();
        ::ResetEvent(operation.hEvent);
        if (!::WriteFile(port_.get(), data, size, nullptr, &operation) && ::GetLastError() != ERROR_IO_PENDING) {
            error = static_cast<int>(::GetLastError());
            return 0;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        const DWORD wait = static_cast<DWORD>(std::max<std::chrono::milliseconds::rep>(left.count() + 1, 0));
        // A close, or the next line, on the window's thread ends the wait as
        // the deadline does.
        const std::array<HANDLE, 3> events{operation.hEvent, stop_.get(), cancelLine_.get()};
        if (::WaitForMultipleObjects(3, events.data(), FALSE, wait) != WAIT_OBJECT_0)
            ::CancelIoEx(port_.get(), &operation);
        DWORD taken = 0;
        if (!::GetOverlappedResult(port_.get(), &operation, &taken, TRUE)
            && ::GetLastError() != ERROR_OPERATION_ABORTED)
            error = static_cast<int>(::GetLastError());
        return taken;
    }

    enum class Read { Done, Stopped, Failed };

    // One overlapped read of up to `size` bytes, until it completes or the
    // port is stopped (the read is then cancelled).
    Read readOnce(HANDLE done, char* data, DWORD size, DWORD& got, DWORD& error)
    {
        OVERLAPPED operation{};
        operation.hEvent = done;
        ::ResetEvent(done);
        got = 0;
        if (!::ReadFile(port_.get(), data, size, nullptr, &operation) && ::GetLastError() != ERROR_IO_PENDING) {
            error = ::GetLastError();
            return Read::Failed;
        }
        const std::array<HANDLE, 2> events{done, stop_.get()};
        if (::WaitForMultipleObjects(2, events.data(), FALSE, INFINITE) != WAIT_OBJECT_0) {
            ::CancelIoEx(port_.get(), &operation);
            ::GetOverlappedResult(port_.get(), &operation, &got, TRUE);
            return Read::Stopped;
        }
        if (!::GetOverlappedResult(port_.get(), &operation, &got, FALSE)) {
            error = ::GetLastError();
            return Read::Failed;
        }
        return Read::Done;
    }

    // After a read that ended without a byte: until a byte is waiting in the
    // driver's queue or the port is stopped.
    Read waitForByte(HANDLE done, DWORD& error)
    {
        OVERLAPPED operation{};
        operation.hEvent = done;
        ::ResetEvent(done);
        DWORD mask = 0;
        if (!::WaitCommEvent(port_.get(), &mask, &operation) && ::GetLastError() != ERROR_IO_PENDING) {
            error = ::GetLastError();
            return Read::Failed;
        }
        // A byte that came before the wait began raises no event of its own.
        COMSTAT status{};
        DWORD errors = 0;
        const bool waiting = ::ClearCommError(port_.get(), &errors, &status) && status.cbInQue > 0;
        const std::array<HANDLE, 2> events{done, stop_.get()};
        if (waiting || ::WaitForMultipleObjects(2, events.data(), FALSE, INFINITE) != WAIT_OBJECT_0) {
            ::CancelIoEx(port_.get(), &operation);
            DWORD ignored = 0;
            ::GetOverlappedResult(port_.get(), &operation, &ignored, TRUE);
            return waiting ? Read::Done : Read::Stopped;
        }
        DWORD ignored = 0;
        if (!::GetOverlappedResult(port_.get(), &operation, &ignored, FALSE)) {
            error = ::GetLastError();
            return Read::Failed;
        }
        return Read::Done;
    }

    // The reader thread: one byte, waited for, then what else is waiting.
    void readUntilStopped(unsigned opening)
    {
        const UniqueHandle done = manualResetEvent();
        std::array<char, 4096> chunk{};
        DWORD error = done ? 0 : ::GetLastError();
        Read read = done ? Read::Done : Read::Failed;
        while (read == Read::Done) {
            DWORD got = 0;
            read = readOnce(done.get(), chunk.data(), 1, got, error);
            if (read == Read::Done && got == 1) {
                COMSTAT status{};
                DWORD errors = 0;
                DWORD more = 0;
                if (::ClearCommError(port_.get(), &errors, &status) && status.cbInQue > 0) {
                    const DWORD size = std::min<DWORD>(status.cbInQue, static_cast<DWORD>(chunk.size() - 1));
                    read = readOnce(done.get(), chunk.data() + 1, size, more, error);
                }
                handOver(opening, chunk.data(), got + more);
            } else if (read == Read::Done) {
                read = waitForByte(done.get(), error);  // nothing came: wait, neither poll nor spin
            }
        }
        if (read == Read::Failed)
            reportLoss(opening, error);
    }

    // On the reader thread: the bytes join the buffer, and the window's
    // thread is told when the buffer was empty (else a call is on its way).
    void handOver(unsigned opening, const char* data, DWORD size)
    {
        bool tell = false;
        {
            const std::lock_guard lock(mutex_);
            if (opening != opening_)
                return;
            tell = received_.isEmpty();
            received_.append(data, static_cast<qsizetype>(size));
        }
        if (tell)
            QMetaObject::invokeMethod(
                this, [this] { emit readyRead(); }, Qt::QueuedConnection);
    }

    // On the window's thread: the reader of `opening` failed.
    void lost(unsigned opening, DWORD error)
    {
        if (opening != opening_ || !port_)
            return;
        const QString why = connectionLostText(meansVanished(error) ? PortLoss::Vanished : PortLoss::ReadFailed);
        close();
        emit connectionLost(why);
    }

    UniqueHandle port_;
    UniqueHandle stop_;        // set to end the reader
    UniqueHandle writeDone_;   // the overlapped write's event
    UniqueHandle cancelLine_;  // set to end the line under way for the next one
    std::thread reader_;
    std::thread writer_;                // the line of startLine, one at a time
    std::atomic<unsigned> opening_{0};  // counts openings, closings and readers restarted
    unsigned line_ = 0;                 // counts the lines of startLine; on the port's thread
    std::mutex mutex_;
    QByteArray received_;  // under mutex_
    OpenFailure failure_;
};

}  // namespace

std::unique_ptr<SerialPort> makeSerialPort() { return std::make_unique<Win32SerialPort>(); }

}  // namespace Kelvaron
