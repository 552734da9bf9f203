// SPDX-License-Identifier: MIT
// Every benchmark runs in a fresh directory of its own that is also its HOME and
// XDG_DATA_HOME, so the passphrase key file and settings.db never touch a real home.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace Kelvaron::Bench {

class BenchHome {
public:
    explicit BenchHome(const char* prefix)
    {
        std::string pattern = std::filesystem::current_path() / (std::string(prefix) + "-XXXXXX");
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::exit(2);
        }
        path_ = pattern;
        const std::string data = path_ + "/.local/share";
        std::filesystem::create_directories(data);
        setenv("HOME", path_.c_str(), 1);
        setenv("XDG_DATA_HOME", data.c_str(), 1);
        if (chdir(path_.c_str()) != 0) {
            std::perror("chdir");
            std::exit(2);
        }
    }
    ~BenchHome()
    {
        std::error_code ignored;
        std::filesystem::current_path(std::filesystem::path(path_).parent_path(), ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    BenchHome(const BenchHome&) = delete;
    BenchHome& operator=(const BenchHome&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace Kelvaron::Bench
