// SPDX-License-Identifier: MIT
#include "link/port_announcement_format.h"
#include "link/unique_fd.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <signal.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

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

UniqueFd openPortsDirectory(const std::string& runtimeDir)
{
    const UniqueFd kelvaron = openOwnDirectory(AT_FDCWD, (runtimeDir + "/kelvaron").c_str());
    if (!kelvaron.valid())
        return UniqueFd();
    return openOwnDirectory(kelvaron.get(), "ports");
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

bool processAlive(pid_t pid)
{
    // EPERM: the pid now belongs to another user, so the announcer is gone.
    return ::kill(pid, 0) == 0;
}

bool isSymbolicLink(int dirFd, const char* name)
{
    struct stat info { };
    return ::fstatat(dirFd, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
}

// Calls visit(name, pid, terminal) for each announcement in the directory;
// `terminal` is empty when the link does not lead to a terminal of ours.
template <typename Visit>
void forEachAnnouncement(int dirFd, Visit visit)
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

std::vector<AnnouncedPort> announcedPorts(const std::string& runtimeDir)
{
    std::vector<std::pair<pid_t, AnnouncedPort>> found;
    const UniqueFd ports = openPortsDirectory(runtimeDir);
    if (!ports.valid())
        return {};
    forEachAnnouncement(ports.get(), [&](std::string name, pid_t pid, std::string terminal) {
        if (!terminal.empty() && processAlive(pid))
            found.push_back({pid, {std::move(name), std::move(terminal)}});
    });
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<AnnouncedPort> result;
    for (auto& entry : found)
        result.push_back(std::move(entry.second));
    return result;
}

namespace {

UniqueFd makePortsDirectory(const std::string& runtimeDir)
{
    const UniqueFd runtime(::open(runtimeDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const UniqueFd kelvaron = runtime.valid() && makeOwnDirectory(runtime.get(), "kelvaron")
                                  ? openOwnDirectory(runtime.get(), "kelvaron")
                                  : UniqueFd();
    return kelvaron.valid() && makeOwnDirectory(kelvaron.get(), "ports") ? openOwnDirectory(kelvaron.get(), "ports")
                                                                         : UniqueFd();
}

}  // namespace

bool preparePortsDirectory(const std::string& runtimeDir) { return makePortsDirectory(runtimeDir).valid(); }

Announcement::Announcement(const std::string& runtimeDir, const std::string& device)
{
    const std::string where = portsDirectory(runtimeDir);
    const UniqueFd ports = makePortsDirectory(runtimeDir);
    if (!ports.valid()) {
        error_ = where + " is not a directory of this user's own with mode 0700";
        return;
    }
    const std::string name = announcementName(::getpid());
    forEachAnnouncement(ports.get(), [&](const std::string& other, pid_t pid, const std::string& terminal) {
        if (other == name || terminal.empty() || !processAlive(pid))
            ::unlinkat(ports.get(), other.c_str(), 0);
    });
    if (::symlinkat(device.c_str(), ports.get(), name.c_str()) != 0) {
        error_ = where + "/" + name + ": " + std::strerror(errno);
        return;
    }
    path_ = where + "/" + name;
}

Announcement::~Announcement()
{
    if (!path_.empty())
        ::unlink(path_.c_str());
}

}  // namespace Kelvaron::PortAnnouncement
