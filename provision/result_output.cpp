// SPDX-License-Identifier: MIT
#include "provision/result_output.h"

#include "document/json_writer.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace Kelvaron::Provision {

// Turns port results into text, as an aligned table or as one JSON object per line, and writes it
// to a stream while keeping running counts. The free functions only build strings; ResultOutput
// holds the stream, the tally and the port column's width, and passes report text through write().
// begin() comes first, as it prints the table header, then add() for a finished port, then end()
// or endStopped() for the totals. A failed write does not stop the output: the first failure is
// kept as text for the caller to ask for.
QString verdictName(PortVerdict verdict)
{
    switch (verdict) {
    case PortVerdict::Success:
        return "success";
    case PortVerdict::Refusal:
        return "refused";
    case PortVerdict::NoAnswer:
        return "no answer";
    case PortVerdict::NotOpened:
        return "not opened";
    case PortVerdict::HungUp:
        return "hung up";
    case PortVerdict::NotSent:
        return "not sent";
    }
    return {};
}

namespace {

constexpr int verdictWidth = 10;  // "not opened"
constexpr int secondsWidth = 7;   // "SECONDS", "999.999"

// Pads before the conversion to UTF-8, so the width counts QString characters, not bytes. Longer
// text is kept whole and pushes the row out.
std::string padded(const QString& text, int width) { return text.leftJustified(width).toStdString(); }

// A line from the device as one row's cell: control bytes shown as '?'.
std::string printable(const QString& line)
{
    std::string cell = line.toStdString();
    std::replace_if(
        cell.begin(), cell.end(), [](char c) { return c < ' ' || c == 0x7F; }, '?');
    return cell;
}

// The same in every locale: JSON's number, and the table's.
std::string seconds(double value, int width)
{
    char text[64];
    char* end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 3).ptr;
    std::string written(text, static_cast<std::size_t>(end - text));
    // 1.5 at width 7 is "1.500" with two spaces before it. The test also keeps the unsigned
    // subtraction from wrapping when the number is wider than the column.
    if (written.size() < static_cast<std::size_t>(width))
        written.insert(0, static_cast<std::size_t>(width) - written.size(), ' ');
    return written;
}

void member(std::string& out, const char* key, const QString& value)
{
    // A size of 1 means that only the opening brace is there, so the first member gets no comma.
    out += out.size() > 1 ? ", " : "";
    Json::dumpString(key, out);
    out += ": ";
    Json::dumpString(value.toStdString(), out);
}

}  // namespace

std::string tableHeader(int portWidth)
{
    // Widths and two-space gaps must match tableRow(); "SECONDS" already fills its seven
    // characters.
    return padded("PORT", portWidth) + "  " + padded("VERDICT", verdictWidth) + "  " + "SECONDS" + "  "
           + "DEVICE'S LINE\n";
}

std::string tableRow(const PortResult& result, int portWidth)
{
    const std::string line = result.deviceLine.isEmpty() ? "-" : printable(result.deviceLine);
    return padded(result.port, portWidth) + "  " + padded(verdictName(result.verdict), verdictWidth) + "  "
           + seconds(result.seconds, secondsWidth) + "  " + line + "\n";
}

std::string jsonLine(const PortResult& result)
{
    std::string out = "{";
    member(out, "port", result.port);
    member(out, "verdict", verdictName(result.verdict));
    member(out, "line", result.deviceLine);
    member(out, "reason", result.reason);
    // Width 0 means no padding: 1.5 goes out as the bare number 1.500.
    out += ", \"seconds\": " + seconds(result.seconds, 0) + "}\n";
    return out;
}

std::string summaryLine(const Tally& tally)
{
    return std::to_string(tally.done) + (tally.done == 1 ? " port: " : " ports: ") + std::to_string(tally.succeeded)
           + " succeeded, " + std::to_string(tally.failed()) + " failed\n";
}

std::string summaryJsonLine(const Tally& tally)
{
    return "{\"ports\": " + std::to_string(tally.done) + ", \"succeeded\": " + std::to_string(tally.succeeded)
           + ", \"failed\": " + std::to_string(tally.failed()) + "}\n";
}

std::string progressText(const Tally& tally)
{
    return std::to_string(tally.done) + "/" + std::to_string(tally.ports) + " done, " + std::to_string(tally.succeeded)
           + " succeeded, " + std::to_string(tally.failed()) + " failed";
}

ResultOutput::ResultOutput(std::FILE* stream, Format format, bool progress, const QStringList& ports)
    : stream_(stream), format_(format), progress_(progress)
{
    // The heading sets the least width, 4; with ports COM3 and COM12 the column becomes 5.
    portWidth_ = static_cast<int>(QString("PORT").size());
    for (const QString& port : ports)
        portWidth_ = std::max(portWidth_, static_cast<int>(port.size()));
    tally_.ports = static_cast<int>(ports.size());
}

void ResultOutput::write(const std::string& text)
{
    // The progress line is rubbed out before anything else goes out, and
    // drawn again below it.
    std::string out = progress_ ? "\r\033[K" + text : text;
    // Once the last port is counted no progress line is drawn, so the final summary follows the
    // rows directly.
    if (progress_ && tally_.done < tally_.ports)
        out += progressText(tally_);
    // Cleared so that an error left by an earlier call is not reported as this write's.
    errno = 0;
    const bool whole = std::fwrite(out.data(), 1, out.size(), stream_) == out.size();
    // The flush stands first in the test so that it runs even after a short write.
    if ((std::fflush(stream_) != 0 || !whole) && writeProblem_.empty())
        writeProblem_ = errno != 0 ? std::strerror(errno) : "the write failed";
}

void ResultOutput::hideProgress()
{
    if (!progress_)
        return;
    std::fputs("\r\033[K", stream_);
    std::fflush(stream_);
}

void ResultOutput::begin() { write(format_ == Format::Table ? tableHeader(portWidth_) : std::string()); }

void ResultOutput::add(const PortResult& result)
{
    // Counted before write(), whose progress text must include this port.
    ++tally_.done;
    if (result.verdict == PortVerdict::Success)
        ++tally_.succeeded;
    write(format_ == Format::Table ? tableRow(result, portWidth_) : jsonLine(result));
}

void ResultOutput::end() { write(format_ == Format::Table ? summaryLine(tally_) : summaryJsonLine(tally_)); }

void ResultOutput::endStopped(const QStringList& notFinished)
{
    if (format_ == Format::Json) {
        std::string out = summaryJsonLine(tally_);
        // Reopens the finished object so that the list becomes its last member, as in {"ports": 1,
        // "succeeded": 1, "failed": 0, "not finished": ["COM3"]}.
        out.pop_back();  // "}\n"
        out.pop_back();
        out += ", \"not finished\": [";
        for (qsizetype i = 0; i < notFinished.size(); ++i) {
            out += i > 0 ? ", " : "";
            Json::dumpString(notFinished[i].toStdString(), out);
        }
        write(out + "]}\n");
        return;
    }
    write(summaryLine(tally_) + "stopped: " + std::to_string(notFinished.size())
          + (notFinished.size() == 1 ? " port" : " ports") + " not finished: " + notFinished.join(", ").toStdString()
          + "\n");
}

}  // namespace Kelvaron::Provision
