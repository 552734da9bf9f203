// SPDX-License-Identifier: MIT
#include "link/port_announcement_format.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <signal.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace Kelvaron::PortAnnouncement {

namespace {

constexpr std::string_view namePrefix = "simulator-";
constexpr std::string_view terminalPrefix = "/dev/pts/";

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

bool allDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The pid an announcement's name carries, or 0 when it is no announcement.
pid_t pidOfName(std::string_view name)
{
    if (!name.starts_with(namePrefix))
        return 0;
    const std::string_view digits = name.substr(namePrefix.size());
    pid_t pid = 0;
    const char* end = digits.data() + digits.size();
    if (!allDigits(digits) || std::from_chars(digits.data(), end, pid).ptr != end)
        return 0;
    return pid;
}

// A directory of the user's own that no one else may enter or change; the
// link is not followed, so a symbolic link in its place is refused too.
UniqueFd openOwnDirectory(int parentFd, const char* path)
{
    UniqueFd dir(::openat(parentFd, path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info { };
    if (!dir.valid() || ::fstat(dir.get(), &info) != 0 || info.st_uid != ::geteuid() || (info.st_mode & 077) != 0)
        return UniqueFd();
    return dir;
}

// Creates `name` under parentFd with mode 0700 unless it is there.
bool makeOwnDirectory(int parentFd, const char* name)
{
    // A umask must not leave it open to others: the mode is set again.
    if (::mkdirat(parentFd, name, 0700) == 0)
        return ::fchmodat(parentFd, name, 0700, 0) == 0;
    return errno == EEXIST;
}

// The terminal an announcement points to, when it is a pseudo-terminal of the
// user's own (/dev/pts/<digits>, a character device); empty otherwise.
std::string terminalOf(int dirFd, const char* name)
{
    char target[64];
    const ssize_t length = ::readlinkat(dirFd, name, target, sizeof target);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target)
        return {};
    std::string device(target, static_cast<std::size_t>(length));
    if (!std::string_view(device).starts_with(terminalPrefix)
        || !allDigits(std::string_view(device).substr(terminalPrefix.size())))
        return {};
    struct stat info { };
    if (::stat(device.c_str(), &info) != 0 || !S_ISCHR(info.st_mode) || info.st_uid != ::geteuid())
        return {};
    return device;
}

bool isSymbolicLink(int dirFd, const char* name)
{
    struct stat info { };
    return ::fstatat(dirFd, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
}

}  // namespace

std::optional<std::string> runtimeDirectory()
{
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    if (xdg && xdg[0] == '/')
        return std::string(xdg);
    const std::string fallback = "/run/user/" + std::to_string(::getuid());
    struct stat info { };
    if (::stat(fallback.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return fallback;
    return std::nullopt;
}

std::string portsDirectory(const std::string& runtimeDir) { return runtimeDir + "/kelvaron/ports"; }

std::string announcementName(pid_t pid) { return std::string(namePrefix) + std::to_string(pid); }

UniqueFd openPortsDirectory(const std::string& runtimeDir)
{
    const UniqueFd kelvaron = openOwnDirectory(AT_FDCWD, (runtimeDir + "/kelvaron").c_str());
    if (!kelvaron.valid())
        return UniqueFd();
    return openOwnDirectory(kelvaron.get(), "ports");
}

UniqueFd makePortsDirectory(const std::string& runtimeDir)
{
    const UniqueFd runtime(::open(runtimeDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const UniqueFd kelvaron = runtime.valid() && makeOwnDirectory(runtime.get(), "kelvaron")
                                  ? openOwnDirectory(runtime.get(), "kelvaron")
                                  : UniqueFd();
    return kelvaron.valid() && makeOwnDirectory(kelvaron.get(), "ports") ? openOwnDirectory(kelvaron.get(), "ports")
                                                                         : UniqueFd();
}

bool processAlive(pid_t pid)
{
    // EPERM: the pid now belongs to another user, so the announcer is gone.
    return ::kill(pid, 0) == 0;
}

void forEachAnnouncement(int dirFd, const AnnouncementVisit& visit)
{
    UniqueFd own(::dup(dirFd));  // closedir closes the descriptor it reads
    const std::unique_ptr<DIR, DirCloser> dir(own.valid() ? ::fdopendir(own.get()) : nullptr);
    if (!dir)
        return;
    own.release();
    while (const dirent* entry = ::readdir(dir.get())) {
        const pid_t pid = pidOfName(entry->d_name);
        if (pid > 0 && isSymbolicLink(dirFd, entry->d_name))
            visit(std::string(entry->d_name), pid, terminalOf(dirFd, entry->d_name));
    }
}

}  // namespace Kelvaron::PortAnnouncement
