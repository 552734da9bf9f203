// SPDX-License-Identifier: MIT
#include "store/windows_file.h"

#include "store/private_directory.h"

#include <windows.h>

#include <memory>

namespace Kelvaron {

namespace {

// Reads a small key file whole, or makes one so that it appears under its final name only when
// completely written. Making goes through a temporary file that is written, flushed, closed and
// then moved, in that order. When the move finds a file already there, the outcome leads to
// reading that file's key instead of using the new one. Handles are held by an owner that closes
// them on every return.
struct HandleCloser {
    void operator()(HANDLE handle) const
    {
        // CreateFileW reports failure with INVALID_HANDLE_VALUE, which is not null, so unique_ptr
        // still calls this deleter for it.
        if (handle != INVALID_HANDLE_VALUE)
            ::CloseHandle(handle);
    }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

// The temporary file of a file being made; removed unless it was moved.
class TemporaryFile {
public:
    explicit TemporaryFile(std::filesystem::path path) : path_(std::move(path)) { }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    // After a successful move the temporary name no longer exists, so this call finds nothing and
    // leaves the finished file alone.
    ~TemporaryFile() { ::DeleteFileW(path_.c_str()); }

private:
    std::filesystem::path path_;
};

}  // namespace

WholeFile readWholeFile(const std::filesystem::path& path, std::size_t limit)
{
    WholeFile result;
    // FILE_FLAG_OPEN_REPARSE_POINT opens a link itself instead of its target. Without it the
    // attribute check below would see the target and let the link through.
    UniqueHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
            result.problem = systemProblem("cannot open key file", path);
        return result;
    }
    result.found = true;
    BY_HANDLE_FILE_INFORMATION about{};
    if (!::GetFileInformationByHandle(file.get(), &about)) {
        result.problem = systemProblem("cannot inspect key file", path);
        return result;
    }
    if ((about.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
        result.problem = "key file " + quotedPath(path) + " is not a regular file";
        return result;
    }
    // The size comes in two 32-bit halves: high 1 and low 0 make 4294967296. It is compared with
    // the limit before the buffer grows, so an oversized file costs no memory.
    const unsigned long long size = (static_cast<unsigned long long>(about.nFileSizeHigh) << 32U) | about.nFileSizeLow;
    if (size > limit) {
        result.problem = "key file " + quotedPath(path) + " has the wrong size";
        return result;
    }
    result.bytes.resize(static_cast<std::size_t>(size));
    DWORD got = 0;
    // An empty file is a success with no bytes and skips the read. A short read counts as a
    // failure, and the partial bytes are dropped.
    if (size > 0
        && (!::ReadFile(file.get(), result.bytes.data(), static_cast<DWORD>(size), &got, nullptr) || got != size)) {
        result.bytes.clear();
        result.problem = systemProblem("cannot read key file", path);
    }
    return result;
}

FileMade makeFileOnce(const std::filesystem::path& path, const std::vector<unsigned char>& bytes, std::string& problem)
{
    std::filesystem::path temporaryPath = path;
    // For a path ending in "key", process 42 at tick 9000 writes "key.42.9000". Staying in the
    // same folder keeps the move on one volume, and CREATE_NEW refuses a name already taken.
    temporaryPath += L"." + std::to_wstring(::GetCurrentProcessId()) + L"." + std::to_wstring(::GetTickCount64());
    UniqueHandle file(
        ::CreateFileW(temporaryPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        problem = systemProblem("cannot make key file in", path.parent_path());
        return FileMade::Failed;
    }
    TemporaryFile temporary(temporaryPath);
    DWORD written = 0;
    if (!::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)
        || written != bytes.size() || !::FlushFileBuffers(file.get())) {
        problem = systemProblem("cannot write key file", path);
        return FileMade::Failed;
    }
    // The handle was opened without sharing, so the move would be refused while it is open.
    file.reset();
    // Without MOVEFILE_REPLACE_EXISTING the move never replaces: when another
    // process made the file first, its key wins.
    if (!::MoveFileExW(temporaryPath.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
            return FileMade::AlreadyThere;
        problem = systemProblem("cannot make key file", path);
        return FileMade::Failed;
    }
    return FileMade::Made;
}

KeyResult keyOfMake(FileMade made, const std::string& problem, const SecretKey& key, const KeyFile& file,
                    const std::function<KeyResult()>& read)
{
    switch (made) {
    case FileMade::Made:
        return {key, {}};
    case FileMade::Failed:
        return {std::nullopt, problem};
    case FileMade::AlreadyThere:
        break;
    }
    // The key made here was not stored, so returning it would seal values that the file's key
    // cannot open.
    return readKeyMadeElsewhere(file, read);
}

}  // namespace Kelvaron
