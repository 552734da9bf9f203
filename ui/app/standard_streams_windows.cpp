// SPDX-License-Identifier: MIT
// On Windows the C runtime opens the standard streams in text mode, which
// writes every line feed as CR LF: the diagnostics (the SENT log holds the
// document with its one line feed) would then differ from what was sent. The
// streams are switched to binary before main runs, so the bytes are the same
// as on Linux. Part of the program only (not of kelvaron_ui), Windows only.
#include <cstdio>

#include <fcntl.h>
#include <io.h>

namespace {

const bool streamsBinary = [] {
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
    return true;
}();

}  // namespace
