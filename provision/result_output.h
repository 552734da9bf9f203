// SPDX-License-Identifier: MIT
// The results on standard output, one per port as it finishes: a table with a
// summary line, or one JSON object per line. On a terminal a progress line
// under the rows is rewritten in place.
#pragma once

#include "provision/port_result.h"

#include <QStringList>

#include <cstdio>
#include <string>

namespace Kelvaron::Provision {

enum class Format { Table, Json };

struct Tally {
    int ports = 0;
    int done = 0;
    int succeeded = 0;
    int failed() const { return done - succeeded; }
};

// Pure, for the tests: each returns its text with its line end, if any.
std::string tableHeader(int portWidth);
std::string tableRow(const PortResult& result, int portWidth);
std::string jsonLine(const PortResult& result);
std::string summaryLine(const Tally& tally);
std::string summaryJsonLine(const Tally& tally);
std::string progressText(const Tally& tally);

class ResultOutput {
public:
    // `ports`: every port's name as the rows will show it.
    ResultOutput(std::FILE* stream, Format format, bool progress, const QStringList& ports);

    void begin();
    void add(const PortResult& result);
    void end();
    // The run was stopped: the summary, and the ports that have no row.
    void endStopped(const QStringList& notFinished);

    // Why a write of the report failed (the system's words); empty while none has.
    const std::string& writeProblem() const { return writeProblem_; }

    // Before a diagnostic on standard error, which may share the terminal:
    // the progress line goes, and the next row draws it again.
    void hideProgress();

    const Tally& tally() const { return tally_; }

private:
    void write(const std::string& text);

    std::FILE* stream_;
    Format format_;
    bool progress_;
    int portWidth_ = 0;
    Tally tally_;
    std::string writeProblem_;
};

}  // namespace Kelvaron::Provision
