// SPDX-License-Identifier: MIT
#include "provision/options.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

namespace Kelvaron::Provision {

// Turns the program's arguments into a CommandLine. One pass from left to right fills an Options
// and ends at the first fault, or at --help or --version; the rules that join several options are
// checked after that pass, so the order on the line does not matter to them. File and port names
// are only stored, not opened or looked up. A fault comes back as Request::Wrong with a single
// line of text, which main prints above the usage text. The defaults told in that text are typed
// by hand and must follow those in options.h.
const char* const usageText =
    "usage: kelvaron-provision [--db FILE] [--from RS232|ETHERNET] [--to WIFI|LORA|ETHERNET]\n"
    "                          [--timeout SECONDS] [--json] [--log LOG] (--all | PORT...)\n"
    "       kelvaron-provision [options] [--log LOG] --plan PLAN [PORT...]\n"
    "       kelvaron-provision --help | --version\n"
    "  sends the configuration stored in FILE (settings.db in the working directory)\n"
    "  to every PORT at once and reports each device's answer.\n"
    "  --db FILE          the settings database the window saves\n"
    "  --from, --to       the route (RS232 to WIFI unless given; not ETHERNET to ETHERNET)\n"
    "  --timeout SECONDS  how long each device has to answer (10)\n"
    "  --json             one JSON object per line instead of the table\n"
    "  --all              every serial port the system lists, and the running simulators\n"
    "  --plan PLAN        a CSV file: a device's port, then its own values, in each row\n"
    "                     (headed table.column as in settings.db); PORTs pick its rows\n"
    "  --log LOG          appends one JSON line per device: when, which, what, the answer\n"
    "  exit status: 0 every device saved it, 1 some did not, 2 usage or settings not read\n";

namespace {

std::string upper(std::string_view text)
{
    std::string result(text);
    // The lambda takes an unsigned char because std::toupper is undefined for a negative value,
    // which a plain char holds for bytes above 127.
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return result;
}

bool oneOf(const std::string& value, std::initializer_list<std::string_view> allowed)
{
    return std::find(allowed.begin(), allowed.end(), value) != allowed.end();
}

// Goes back with default options, so nothing read before the fault reaches the caller.
CommandLine wrong(std::string problem) { return {Request::Wrong, {}, std::move(problem)}; }

// Seconds, a fraction allowed ("0.5"), more than none and at most a day.
bool parseSeconds(const std::string& text, std::chrono::milliseconds& time)
{
    std::size_t used = 0;
    double seconds = 0;
    try {
        // std::stod throws when the text starts with no number ("abc") or is out of range
        // ("1e400"); both count as a wrong value.
        seconds = std::stod(text, &used);
    } catch (...) {
        return false;
    }
    // "10s" stops after 2 of 3 characters and is refused. The finite test is needed because "nan"
    // passes both comparisons.
    if (used != text.size() || !std::isfinite(seconds) || seconds <= 0 || seconds > 86400)
        return false;
    // 0.5 becomes 500 ms; 0.0004 would round to 0 and is raised to 1 ms, so an accepted time is
    // never zero.
    time = std::chrono::milliseconds(std::max<long long>(1, std::llround(seconds * 1000)));
    return true;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments)
{
    CommandLine line;
    Options& options = line.options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        const bool takesValue = arg == "--db" || arg == "--from" || arg == "--to" || arg == "--timeout"
                                || arg == "--plan" || arg == "--log";
        // Checked once here, so the branches below can step to arguments[++i] without a bounds
        // test.
        if (takesValue && i + 1 == arguments.size())
            return wrong(arg + " needs a value");
        // An empty plan or log name means "none given" further on, so an empty value would
        // silently switch the option off.
        if ((arg == "--plan" || arg == "--log") && arguments[i + 1].empty())
            return wrong(arg + " needs a file");
        if (arg == "--db") {
            options.database = arguments[++i];
        } else if (arg == "--from") {
            options.from = upper(arguments[++i]);
            if (!oneOf(options.from, {"RS232", "ETHERNET"}))
                return wrong("--from takes RS232 or ETHERNET, not " + arguments[i]);
        } else if (arg == "--to") {
            options.to = upper(arguments[++i]);
            if (!oneOf(options.to, {"WIFI", "LORA", "ETHERNET"}))
                return wrong("--to takes WIFI, LORA or ETHERNET, not " + arguments[i]);
        } else if (arg == "--timeout") {
            if (!parseSeconds(arguments[++i], options.answerTime))
                return wrong("--timeout takes a number of seconds above 0, not " + arguments[i]);
        } else if (arg == "--plan") {
            options.plan = arguments[++i];
        } else if (arg == "--log") {
            options.log = arguments[++i];
        } else if (arg == "--json") {
            options.json = true;
        } else if (arg == "--all") {
            options.all = true;
        } else if (arg == "--help") {
            // Returns before the checks after the loop, so --help alone is not told that a port is
            // missing.
            return {Request::Help, {}, {}};
        } else if (arg == "--version") {
            return {Request::Version, {}, {}};
        } else if (arg.starts_with("-") && arg != "-") {
            return wrong("unknown option " + arg);
        } else {
            const QString port = QString::fromStdString(arg);
            // Compares the text only; two spellings of one device both stay and are matched up
            // when the targets are built.
            if (!options.ports.contains(port))
                options.ports << port;
        }
    }
    // Tested on the final values, defaults included: --from ETHERNET alone passes, as the
    // destination is still WIFI.
    if (options.from == "ETHERNET" && options.to == "ETHERNET")
        return wrong("Ethernet cannot be both the source and the destination");
    if (!options.plan.empty() && options.all)
        return wrong("--plan names the ports itself: not with --all");
    // With a plan the ports may be left out, which picks all its rows.
    if (!options.all && options.ports.isEmpty() && options.plan.empty())
        return wrong("no port given (name ports, or --all, or --plan)");
    return line;
}

}  // namespace Kelvaron::Provision
