// Fails unless the standard library's checks of every index, which
// cmake/LibraryChecks.cmake turns on for the tests' build, are on.

#include <cstddef>
#include <string_view>

#include <gtest/gtest.h>

namespace {

TEST(LibraryChecksDeathTest, AReadPastTheEndOfAViewStopsTheProgram) {
  const std::string_view text = "1234";
  // The index comes through a volatile, so that no compiler can tell it is
  // out of range and leave the read out, or refuse it.
  volatile std::size_t past_the_end = text.size();
  // The read past the end is the point: cppcheck is right to see it.
  // cppcheck-suppress containerOutOfBounds
  EXPECT_DEATH(static_cast<void>(text[past_the_end]), "");
}

}  // namespace
