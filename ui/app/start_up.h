// SPDX-License-Identifier: MIT
// Everything the program sets for the whole process, in one place and in
// order: what one part installs for all the others, made at start-up and not
// by a static initialiser or in some object's constructor. This is the place
// for every process-wide setting, the allocator's included.
#pragma once

namespace Kelvaron {

// Called once from main, after the application object is set up
// (setUpApplication) and before the window is built.
void setUpProcess();

// The allocator's settings, the first part of setUpProcess; benchmarks that
// build the window without the rest take them too.
void tuneAllocator();

// The accessibility factories of the window and the status labels, the part
// of setUpProcess that tests building the window take. Installing them twice
// is harmless.
void installAccessibleFactories();

}  // namespace Kelvaron
