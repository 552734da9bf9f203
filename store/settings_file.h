// SPDX-License-Identifier: MIT
// Whether a file another program names is a settings file at all, before
// anything is read from it as one: the store reads an absent table as its
// start values, so any other file would read as a whole configuration of
// start values.
#pragma once

#include <string>

namespace Kelvaron {

enum class SettingsFileKind {
    Missing,     // nothing at the path
    NotRegular,  // a device, a FIFO, a directory: never opened, so a FIFO cannot hang the caller
    NoTable,     // a regular file that holds none of the five tables (empty, another program's database)
    Settings,    // holds at least one of them, or could not be read now (the load then says why)
};

SettingsFileKind settingsFileKind(const std::string& path);

}  // namespace Kelvaron
