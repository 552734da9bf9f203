// SPDX-License-Identifier: MIT
// Setting the tests' environment variables, on Linux and on Windows (where
// the C runtime has no setenv). The one place where the tests tell the two
// apart.
#pragma once

#include <cstdlib>
#include <string>

namespace Kelvaron::Test {

inline void setEnvironment(const char* name, const std::string& value)
{
#ifdef _WIN32
    ::_putenv_s(name, value.c_str());
#else
    ::setenv(name, value.c_str(), 1);
#endif
}

inline void unsetEnvironment(const char* name)
{
#ifdef _WIN32
    ::_putenv_s(name, "");
#else
    ::unsetenv(name);
#endif
}

}  // namespace Kelvaron::Test
