// SPDX-License-Identifier: MIT
// A file that records are appended to, each whole: one write of the whole
// record to the file's end (O_APPEND on Linux, FILE_APPEND_DATA on Windows),
// so that two runs appending at once, or a run that is killed, never leave
// half a record or two mixed. Each platform has its file.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace Kelvaron::Provision {

class AppendFile {
public:
    virtual ~AppendFile() = default;

    // The record at the file's end in one write; false, with why, when it
    // did not go whole.
    virtual bool append(std::string_view record, std::string& problem) = 0;
};

// Opens `path` for appending, making it when it is not there; null, with why,
// when it cannot be opened.
std::unique_ptr<AppendFile> openAppendFile(const std::string& path, std::string& problem);

}  // namespace Kelvaron::Provision
