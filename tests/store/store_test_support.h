// SPDX-License-Identifier: MIT
// Shared pieces of the store tests: a private HOME and the output of one call,
// with the temporary directories, raw SQL and file bytes of tests/support.
#pragma once

#include "support/environment.h"
#include "support/raw_database.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace Kelvaron::StoreTest {

using Test::RawDatabase;
using Test::readFileBytes;
using Test::TemporaryDirectory;
using Test::TemporaryWorkingDirectory;
using Test::writeFileBytes;

// HOME set to a fresh directory and XDG_DATA_HOME unset, so the key file goes
// to <HOME>/.local/share/kelvaron. Install before the store first seals.
class PrivateHome : public ::testing::Environment {
public:
    void SetUp() override
    {
        home_.emplace("kelvaron-home");
        Test::setEnvironment("HOME", home_->path().string());
        Test::unsetEnvironment("XDG_DATA_HOME");
    }
    void TearDown() override { home_.reset(); }

private:
    std::optional<TemporaryDirectory> home_;
};

// Standard output and error of one call, captured at the file descriptors.
struct Output {
    std::string out;
    std::string err;
};

template <class Call>
Output captureOutput(Call&& call)
{
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    call();
    Output output;
    output.out = ::testing::internal::GetCapturedStdout();
    output.err = ::testing::internal::GetCapturedStderr();
    return output;
}

}  // namespace Kelvaron::StoreTest
