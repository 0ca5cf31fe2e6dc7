// The Windows port's test of one file on both sides, on made-up identities.

#include "port_windows.h"

#include <cstddef>
#include <cstdint>

#include <gtest/gtest.h>

#include "row_name.h"

namespace damagecalc {
namespace {

// A file on disk, numbered `number` on volume `volume`: its 64-bit number
// in the first eight bytes, lowest first, as NTFS's numbers are given.
FileIdentity file(std::uint64_t volume, std::uint64_t number) {
  FileIdentity identity{volume, {}};
  for (std::size_t i = 0; i < 8; ++i) {
    identity.number[i] = static_cast<unsigned char>(number >> (8 * i));
  }
  return identity;
}

// A console, a pipe or a socket, as identify() gives it: no volume, no number.
constexpr FileIdentity elsewhere{};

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
    {"one file on disk", file(1, 29), file(1, 29), true},
    {"the same number on another volume", file(1, 29), file(2, 29), false},
    {"another number on the same volume", file(1, 29), file(1, 30), false},
    {"one file whose number's lowest byte is zero", file(1, 0x100), file(1, 0x100), true},
    {"numbers that differ in a higher byte alone", file(1, 0x129), file(1, 0x229), false},
    {"a file in, a pipe out", file(1, 29), elsewhere, false},
    {"a pipe in, a file out", elsewhere, file(1, 29), false},
    {"one pipe, socket or console", elsewhere, elsewhere, false},
    {"two files on disk that Windows gave no number", file(1, 0), file(1, 0), false},
};
INSTANTIATE_TEST_SUITE_P(Files, SameFileTest, testing::ValuesIn(cases));

}  // namespace
}  // namespace damagecalc
