// SPDX-License-Identifier: MIT
// The key file on Linux: read and made with the file's mode and owner checked.
#include "store/key_file_source.h"

#include "store/key_file_steps.h"
#include "store/private_directory.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace Kelvaron {

namespace {

// Finds the key's directory, reads the key file and makes a new one. Reading opens the file once
// and checks type, owner, mode and size on that descriptor before any byte is taken. Making writes
// the key to a temporary file in the same directory, syncs it and links it to the final name, so
// the key file appears whole or not at all. When that name is already taken, the new key is
// dropped and the existing file is read instead.
constexpr mode_t othersAccess = S_IRWXG | S_IRWXO;

// Closes the descriptor on every way out of a function; a failed open's -1 may be put in and is
// left alone.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) { }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

private:
    int fd_;
};

// The temporary file of a key being made; removed unless it became the key file.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string path) : path_(std::move(path)) { }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    // After a successful link() the file has two names, and removing this one leaves the key file
    // in place.
    ~TemporaryFile() { ::unlink(path_.c_str()); }

private:
    std::string path_;
};

// One write may take fewer bytes than asked: if 20 of 32 go out, the next round writes the
// remaining 12 from data + 20. A write interrupted by a signal is tried again.
bool writeAll(int fd, const unsigned char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool readAll(int fd, unsigned char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t got = ::read(fd, data, size);
        if (got < 0 && errno == EINTR)
            continue;
        // 0 is the end of the file: it came before `size` bytes were read, so the read fails
        // instead of returning a partly filled key.
        if (got <= 0)
            return false;
        data += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

}  // namespace

std::filesystem::path KeyFileSource::defaultDirectory()
{
    std::filesystem::path dataHome;
    const char* xdgDataHome = std::getenv("XDG_DATA_HOME");
    // Only an absolute path counts; a relative one is ignored, as it would depend on the current
    // directory.
    if (xdgDataHome && xdgDataHome[0] == '/') {
        dataHome = xdgDataHome;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] == '\0') {
            // With HOME unset or empty, the password database is asked for the effective user's
            // home.
            const passwd* entry = ::getpwuid(::geteuid());
            home = entry ? entry->pw_dir : nullptr;
        }
        if (!home || home[0] == '\0')
            return {};
        dataHome = std::filesystem::path(home) / ".local" / "share";
    }
    return dataHome / "kelvaron";
}

// No key and no problem: the key file does not exist.
KeyResult KeyFileSource::readKeyFile() const
{
    const std::filesystem::path path = keyFilePath();
    // O_NOFOLLOW makes the open fail with ELOOP when the file itself is a symbolic link, which
    // gets its own message below.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid()) {
        if (errno == ENOENT)
            return {};
        if (errno == ELOOP)
            return {std::nullopt, "key file " + quotedPath(path) + " is a symbolic link"};
        return {std::nullopt, systemProblem("cannot open key file", path)};
    }
    struct stat status { };
    // Inspects the open descriptor, not the path, so the checks hold for the very file that is
    // read even if the name is changed meanwhile.
    if (::fstat(fd.get(), &status) != 0)
        return {std::nullopt, systemProblem("cannot inspect key file", path)};
    if (!S_ISREG(status.st_mode))
        return {std::nullopt, "key file " + quotedPath(path) + " is not a regular file"};
    // Any group or other bit refuses the file: 0640 & 0077 leaves 0040, while 0600 leaves 0.
    if (status.st_uid != ::geteuid() || (status.st_mode & othersAccess) != 0)
        return {std::nullopt, "key file " + quotedPath(path) + " is open to other users"};
    // Catches a longer file too, of which readAll() would take just the first bytes as the key.
    if (status.st_size != static_cast<off_t>(SecretKey::size))
        return {std::nullopt, "key file " + quotedPath(path) + " has the wrong size"};

    SecretKey key;
    if (!readAll(fd.get(), key.data(), SecretKey::size))
        return {std::nullopt, systemProblem("cannot read key file", path)};
    return {key, {}};
}

KeyResult KeyFileSource::createKeyFile() const
{
    if (std::string problem = preparePrivateDirectory(directory_); !problem.empty())
        return {std::nullopt, problem};

    const std::filesystem::path path = keyFilePath();
    // In the key's own directory because link() cannot cross file systems. mkostemp() replaces the
    // XXXXXX in this string, which then names the real file.
    std::string temporaryPath = (directory_ / ".passphrase.key.XXXXXX").string();
    FileDescriptor fd(::mkostemp(temporaryPath.data(), O_CLOEXEC));  // mode 0600
    if (!fd.valid())
        return {std::nullopt, systemProblem("cannot make key file in", directory_)};
    // Made only once the file exists, so that a failed mkostemp() leads to no unlink.
    TemporaryFile temporary(temporaryPath);

    const SecretKey key = SecretKey::random();
    // Synced before it is linked, so that after a crash the final name does not stand for a file
    // whose bytes never reached the disk.
    if (::fchmod(fd.get(), S_IRUSR | S_IWUSR) != 0 || !writeAll(fd.get(), key.data(), SecretKey::size)
        || ::fsync(fd.get()) != 0)
        return {std::nullopt, systemProblem("cannot write key file", path)};

    // link() never replaces: when another process made the key file first, its key wins.
    if (::link(temporaryPath.c_str(), path.c_str()) != 0) {
        if (errno != EEXIST)
            return {std::nullopt, systemProblem("cannot make key file", path)};
        return readKeyMadeElsewhere(keyFile(), [this] { return readKeyFile(); });
    }
    // Syncing the directory puts the new name itself on disk; syncing the file covered its
    // contents.
    FileDescriptor directoryFd(::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directoryFd.valid())
        ::fsync(directoryFd.get());
    return {key, {}};
}

}  // namespace Kelvaron
