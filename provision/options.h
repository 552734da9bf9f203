// SPDX-License-Identifier: MIT
// The command line: what to configure, from which file, on which route.
#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <string>
#include <vector>

namespace Kelvaron::Provision {

// The route a configuration takes when none is given: the window's start route.
inline constexpr const char* defaultSource = "RS232";
inline constexpr const char* defaultDestination = "WIFI";

struct Options {
    std::string database = "settings.db";
    std::string from = defaultSource;
    std::string to = defaultDestination;
    std::chrono::milliseconds answerTime{10000};
    bool json = false;
    bool all = false;
    QStringList ports;  // in the order given, each once; with a plan, the rows to send
    std::string plan;   // the plan file: a row of values per device (plan_file.h)
    std::string log;    // the results log, appended to (result_log.h)
};

enum class Request { Run, Help, Version, Wrong };

struct CommandLine {
    Request request = Request::Run;
    Options options;
    std::string problem;  // Wrong: what is wrong, in one line
};

// The arguments after the program's name. Options are read in order, so a
// wrong one before --help is still an error.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

extern const char* const usageText;

}  // namespace Kelvaron::Provision
