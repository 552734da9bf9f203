// SPDX-License-Identifier: MIT
#include "store/private_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Kelvaron {

// Makes the key directory one path component at a time, then judges the finished directory by
// type, owner and mode, and words any failure with its quoted path.
const char* const missingDirectory = "no home directory";

std::string quotedPath(const std::filesystem::path& path)
{
    std::string text(1, '\'');
    text += path.string();
    text += '\'';
    return text;
}

std::string systemProblem(const std::string& what, const std::filesystem::path& path)
{
    return what + " " + quotedPath(path) + ": " + std::strerror(errno);
}

std::string preparePrivateDirectory(const std::filesystem::path& directory)
{
    std::filesystem::path partial;
    for (const auto& part : directory) {
        partial /= part;
        // A component that exists already is accepted, so another process making the same path at
        // the same time does no harm.
        if (::mkdir(partial.c_str(), S_IRWXU) == 0) {
            // The umask can take bits away from mkdir()'s mode, so the last directory, if made
            // here, gets exactly 0700.
            if (partial == directory && ::chmod(partial.c_str(), S_IRWXU) != 0)
                return systemProblem("cannot restrict key directory", partial);
        } else if (errno != EEXIST) {
            return systemProblem("cannot make key directory", partial);
        }
    }
    struct stat status { };
    // lstat() reports a link itself, not its target, so a link fails the directory test below.
    if (::lstat(directory.c_str(), &status) != 0)
        return systemProblem("cannot inspect key directory", directory);
    if (!S_ISDIR(status.st_mode))
        return "key directory " + quotedPath(directory) + " is not a directory";
    // Only write access by others is refused: an existing directory with mode 0755 passes, one
    // with 0775 does not.
    if (status.st_uid != ::geteuid() || (status.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return "key directory " + quotedPath(directory) + " can be changed by other users";
    return {};
}

}  // namespace Kelvaron
