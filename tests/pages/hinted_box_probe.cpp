// SPDX-License-Identifier: MIT
// What a page's leave handler may name, compiled once a name with
// KELVARON_PROBE_NAME as the name (CMakeLists.txt): a hinted text box's name
// compiles and finds that box; any other name must not compile.
#include "ui/pages/page_table.h"

#include <type_traits>

namespace {

using namespace Kelvaron;
using enum ControlKind;

constexpr const char* panel = "staticPanel";
constexpr const char* ipAddress = "ipAddress";
constexpr const char* endPoint = "endPoint";

constexpr ControlRow rows[] = {
    {.name = panel, .kind = Panel},
    {.name = ipAddress, .kind = TextBox, .parent = panel},
    {.name = "ipL", .kind = HintLabel, .parent = panel, .hintOf = ipAddress},
    {.name = endPoint, .kind = TextBox},  // no hint, so no leave rule
};

// A bare name is no box: leaveRule("ipAddress") does not compile.
static_assert(!std::is_convertible_v<const char*, HintedBox>);
static_assert(&hintedBox(rows, KELVARON_PROBE_NAME).row() == &rows[1]);

}  // namespace
