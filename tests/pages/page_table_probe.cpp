// SPDX-License-Identifier: MIT
// A page table held as a page holds its own, compiled once a table with
// KELVARON_PROBE_TABLE naming one of slip_tables.h (CMakeLists.txt): the
// good rows compile, each slip must not, and fails naming its row and the
// problem.
#include "pages/slip_tables.h"

namespace {

using namespace Kelvaron;

static_assert(pageTableHolds<SlipTables::R, SlipTables::KELVARON_PROBE_TABLE>());

}  // namespace
