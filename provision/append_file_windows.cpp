// SPDX-License-Identifier: MIT
#include "provision/append_file.h"

#include "store/native_path.h"

#include <QString>

#include <windows.h>

namespace Kelvaron::Provision {

namespace {

std::string lastErrorText()
{
    const DWORD code = ::GetLastError();
    wchar_t* text = nullptr;
    const DWORD length =
        ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    QString message = length > 0 ? QString::fromWCharArray(text, static_cast<qsizetype>(length)).trimmed()
                                 : QString("error %1").arg(code);
    ::LocalFree(text);
    return message.toStdString();
}

class WindowsAppendFile final : public AppendFile {
public:
    explicit WindowsAppendFile(HANDLE file) : file_(file) { }
    ~WindowsAppendFile() override { ::CloseHandle(file_); }
    WindowsAppendFile(const WindowsAppendFile&) = delete;
    WindowsAppendFile& operator=(const WindowsAppendFile&) = delete;

    bool append(std::string_view record, std::string& problem) override
    {
        DWORD written = 0;
        if (!::WriteFile(file_, record.data(), static_cast<DWORD>(record.size()), &written, nullptr)) {
            problem = lastErrorText();
            return false;
        }
        if (written != record.size()) {
            problem = "only " + std::to_string(written) + " of its " + std::to_string(record.size())
                      + " bytes were written (the disk may be full)";
            return false;
        }
        return true;
    }

private:
    HANDLE file_;
};

}  // namespace

// With FILE_APPEND_DATA and no FILE_WRITE_DATA every write goes to the end
// of the file as it is then, whoever else appends.
std::unique_ptr<AppendFile> openAppendFile(const std::string& path, std::string& problem)
{
    HANDLE file = ::CreateFileW(nativePath(path).c_str(), FILE_APPEND_DATA,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        problem = lastErrorText();
        return nullptr;
    }
    return std::make_unique<WindowsAppendFile>(file);
}

}  // namespace Kelvaron::Provision
