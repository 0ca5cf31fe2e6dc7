// The Windows port's test of one file on both sides, on made-up identities.

#include "port_windows.h"

#include <gtest/gtest.h>

#include "row_name.h"

namespace damagecalc {
namespace {

// A file on disk, or not, on volume `volume`, numbered `number` there.
FileIdentity file(bool on_disk, std::uint64_t volume, unsigned char number) {
  return {on_disk, volume, {number}};
}

constexpr bool on_disk = true;
constexpr bool elsewhere = false;  // a console, a pipe or a socket

struct SameFileCase {
  const char* name;
  FileIdentity input;
  FileIdentity output;
  bool same;
};

using damagecalc::operator<<;

class SameFileTest : public testing::TestWithParam<SameFileCase> {};

TEST_P(SameFileTest, ComparesDiskFilesByVolumeAndNumber) {
  const SameFileCase& c = GetParam();
  EXPECT_EQ(same_file(c.input, c.output), c.same);
}

// Number 29 on volume 1, say a disk, and on volume 2, a memory stick.
const SameFileCase cases[] = {
    {"one file on disk", file(on_disk, 1, 29), file(on_disk, 1, 29), true},
    {"the same number on another volume", file(on_disk, 1, 29), file(on_disk, 2, 29), false},
    {"another number on the same volume", file(on_disk, 1, 29), file(on_disk, 1, 30), false},
    {"a file in, a pipe of equal numbers out", file(on_disk, 1, 29), file(elsewhere, 1, 29), false},
    {"a pipe in, a file of equal numbers out", file(elsewhere, 1, 29), file(on_disk, 1, 29), false},
    {"one pipe, socket or console", file(elsewhere, 1, 29), file(elsewhere, 1, 29), false},
    {"two files without a number", file(on_disk, 1, 0), file(on_disk, 1, 0), false},
};
INSTANTIATE_TEST_SUITE_P(Files, SameFileTest, testing::ValuesIn(cases));

}  // namespace
}  // namespace damagecalc
