// SPDX-License-Identifier: MIT
#include "store/store_problem.h"

#include "store/busy_wait.h"

#include <sqlite3.h>

namespace Kelvaron {

namespace {

// Brings its own leading space, so an empty message leaves no gap or empty brackets in the
// sentence.
std::string inParentheses(std::string_view message)
{
    return message.empty() ? std::string() : " (" + std::string(message) + ")";
}

std::string waitInSeconds()
{
    // Whole seconds read as such and the rest stay in milliseconds: 1000 gives "1 second", 5000 "5
    // seconds", 2500 "2500 ms".
    const auto ms = busyWait().count();
    if (ms % 1000 == 0)
        return std::to_string(ms / 1000) + (ms == 1000 ? " second" : " seconds");
    return std::to_string(ms) + " ms";
}

}  // namespace

// Turns a result code into one line that says what is wrong and what to do. The library's own
// message is added only for disk errors, unusable tables and codes without a case of their own;
// the other texts explain themselves.
std::string databaseProblem(const std::string& path, int resultCode, std::string_view libraryMessage)
{
    // The low byte of an extended result code is its primary code: SQLITE_IOERR_READ is 266, and
    // 266 & 0xFF is 10, SQLITE_IOERR. Without the mask, extended codes would fall through to the
    // default text.
    switch (resultCode & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return path + " is in use by another program and stayed locked for more than " + waitInSeconds()
               + ". Close the other program or wait for it, then try again.";
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return path
               + " is damaged or is not a settings database. Put back a good copy, or move it aside to "
                 "start with empty settings.";
    case SQLITE_CANTOPEN:
        return path
               + " cannot be opened. Check that it is a file, not a folder, and that you may read and write "
                 "it and its folder.";
    case SQLITE_READONLY:
        return path + " cannot be written: the file or its folder is read-only. Allow writing, then save again.";
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return "Access to " + path + " was refused. Check its permissions, then try again.";
    case SQLITE_IOERR:
        return path + " could not be read or written on the disk" + inParentheses(libraryMessage)
               + ". Check the disk, then try again.";
    case SQLITE_FULL:
        return "The disk that holds " + path + " is full. Free some space, then save again.";
    case SQLITE_NOMEM:
        return "The computer ran out of memory while using " + path + ". Close other programs, then try again.";
    // A missing column or a broken constraint surfaces as one of these when a statement meets a
    // table of another shape.
    case SQLITE_ERROR:
    case SQLITE_CONSTRAINT:
    case SQLITE_MISMATCH:
        return path + " holds a table this tool cannot use" + inParentheses(libraryMessage)
               + "; another program may have changed it. Move the file aside to start with empty settings.";
    default:
        return path + " could not be used" + inParentheses(libraryMessage)
               + ". Try again; if it persists, move "
                 "the file aside to start with empty settings.";
    }
}

// Names the place as table.column but not the value itself, so stored content stays out of the
// message.
std::string unusableValueProblem(const std::string& path, std::string_view table, std::string_view column)
{
    return path + " holds a value this tool cannot use in " + std::string(table) + "." + std::string(column)
           + "; another program may have changed it. Enter the page's settings again and save them.";
}

// The "1 MiB" is fixed text that matches maxTextBytes (1 << 20 bytes) in store/record_tables.h;
// change the two together.
std::string textTooLongProblem(const std::string& path, std::string_view table, std::string_view column)
{
    return "The text for " + std::string(table) + "." + std::string(column) + " is longer than 1 MiB, more than " + path
           + " may hold. Shorten it, then save again.";
}

// `remedy` replaces the default advice whole and follows a full stop, so it must be a complete
// sentence. An empty `why` drops the brackets.
std::string passphraseOpenProblem(std::string_view why, std::string_view remedy)
{
    return "The stored Wi-Fi passcode cannot be opened on this computer" + inParentheses(why) + ". "
           + (remedy.empty() ? "Enter the passcode again and save." : std::string(remedy));
}

// Built like the open problem, but its default advice points at where the key is kept, since
// typing the passcode again would not help a failed sealing.
std::string passphraseSealProblem(std::string_view why, std::string_view remedy)
{
    return "The Wi-Fi passcode could not be protected" + inParentheses(why) + ". "
           + (remedy.empty() ? "Check the keychain or the key file, then save again." : std::string(remedy));
}

}  // namespace Kelvaron
