// SPDX-License-Identifier: MIT
// Every test process runs with a runtime directory of its own: a fresh
// XDG_RUNTIME_DIR of mode 0700, made before main and removed at exit. The
// simulators a test starts announce their ports there, and a window under test
// watches and lists only those, never a simulator running on the developer's
// desktop (whose announcements are in the real runtime directory).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class OwnRuntimeDirectory {
public:
    OwnRuntimeDirectory()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kelvaron-test-runtime-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {  // mkdtemp makes it 0700
            std::perror("test runtime directory");
            std::abort();
        }
        path_ = pattern;
        ::setenv("XDG_RUNTIME_DIR", path_.c_str(), 1);
    }
    ~OwnRuntimeDirectory()
    {
        // A forked child that exits normally runs this too; the directory is its parent's.
        if (::getpid() != owner_)
            return;
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    OwnRuntimeDirectory(const OwnRuntimeDirectory&) = delete;
    OwnRuntimeDirectory& operator=(const OwnRuntimeDirectory&) = delete;

private:
    pid_t owner_ = ::getpid();
    std::filesystem::path path_;
};

const OwnRuntimeDirectory ownRuntimeDirectory;

}  // namespace
