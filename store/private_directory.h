// SPDX-License-Identifier: MIT
// The private directory that holds the key file and its lock, and the texts
// that name a file and a system error in a key source's reason.
#pragma once

#include <filesystem>
#include <string>

namespace Kelvaron {

// Makes the directory and its missing parents with mode 0700 and checks that
// no other user can change what is in it (on Windows: makes them and checks
// that it is a folder, not a link; the profile's access list keeps it the
// user's). Empty when all is well, else why not. Each platform has its file:
// private_directory.cpp, private_directory_windows.cpp.
std::string preparePrivateDirectory(const std::filesystem::path& directory);

// How a key source's problem names the user's folder when there is none:
// "no home directory" on Linux, "no application data folder" on Windows.
extern const char* const missingDirectory;

// The path between single quotes.
std::string quotedPath(const std::filesystem::path& path);

// "<what> '<path>': " and the text of the last system error (errno;
// GetLastError() on Windows).
std::string systemProblem(const std::string& what, const std::filesystem::path& path);

}  // namespace Kelvaron
