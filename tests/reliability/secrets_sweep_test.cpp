// SPDX-License-Identifier: MIT
// Runs after every other test: the suite's shared home and data directory hold
// the secrets tests' passphrase nowhere in plain, and every key file that any
// test made there is private.
#include "canary.h"
#include "secret_scan.h"

#include <gtest/gtest.h>

namespace Kelvaron::Test {
namespace {

TEST(SecretsAfterTheSuite, NoPlainPassphraseAndOnlyPrivateKeyFiles)
{
    const std::filesystem::path home = KELVARON_SUITE_HOME;
    ASSERT_TRUE(std::filesystem::is_directory(home)) << home;
    EXPECT_EQ(filesHolding(home, kCanaryPassphrase), std::vector<std::string>{});
    EXPECT_EQ(keyFilesNotPrivate(home), std::vector<std::string>{});
}

}  // namespace
}  // namespace Kelvaron::Test
