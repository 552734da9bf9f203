// SPDX-License-Identifier: MIT
// Fresh temporary directories for the tests. Removal resets the modes first,
// since some cases make a directory or file read-only.
#pragma once

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

namespace Kelvaron::Test {

// A fresh directory, removed with everything in it when the object goes.
class TemporaryDirectory {
public:
    explicit TemporaryDirectory(const char* stem = "kelvaron")
    {
        // A name nobody has: made, not found (create_directory is false for one that exists).
        std::random_device random;
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::filesystem::path candidate =
                std::filesystem::temp_directory_path() / (std::string(stem) + "-" + std::to_string(random()));
            if (std::filesystem::create_directory(candidate)) {
                std::filesystem::permissions(candidate, std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::replace);
                path_ = candidate;
                return;
            }
        }
        throw std::runtime_error(std::string("no temporary directory could be made for ") + stem);
    }
    ~TemporaryDirectory()
    {
        namespace fs = std::filesystem;
        std::error_code ignored;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
        for (auto it = fs::recursive_directory_iterator(path_, ignored); it != fs::recursive_directory_iterator();
             it.increment(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(path_, ignored);
    }
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A temporary directory that is the working directory while the object lives;
// the previous working directory comes back before the directory goes.
class TemporaryWorkingDirectory : public TemporaryDirectory {
public:
    explicit TemporaryWorkingDirectory(const char* stem = "kelvaron")
        : TemporaryDirectory(stem), previous_(std::filesystem::current_path())
    {
        std::filesystem::current_path(path());
    }
    ~TemporaryWorkingDirectory()
    {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
    }

private:
    std::filesystem::path previous_;
};

}  // namespace Kelvaron::Test
