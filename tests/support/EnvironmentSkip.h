#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace testsupport {

// True on the build machines (CI=true), where every font and renderer the tests need is installed.
inline bool InCI()
{
    const char* ci = std::getenv("CI");
    return ci && std::strcmp(ci, "true") == 0;
}

} // namespace testsupport

// Skips a test for something this machine lacks (a font, a renderer, a window), with the message
// streamed after it; on a build machine (CI=true) the same lack fails the test instead, so a
// broken environment can never pass the suite by skipping it.
#define INKFROG_SKIP_UNLESS_CI()                                                                                           \
    return ::testing::internal::AssertHelper(testsupport::InCI() ? ::testing::TestPartResult::kFatalFailure                 \
                                                                 : ::testing::TestPartResult::kSkip,                        \
                                             __FILE__, __LINE__,                                                          \
                                             testsupport::InCI() ? "missing on a build machine (CI=true)" : "") =         \
        ::testing::Message()
