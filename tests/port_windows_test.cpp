// The Windows port's test of one file on both sides, on made-up identities.

#include "port_windows.h"

#include <gtest/gtest.h>

#include "row_name.h"

namespace damagecalc {
namespace {

using Kind = FileIdentity::Kind;

// A file of `kind` on volume `volume`, numbered `number` there.
FileIdentity file(Kind kind, std::uint64_t volume, unsigned char number) {
  return {kind, volume, {number}};
}

struct SameFileCase {
  const char* name;
  FileIdentity input;
  FileIdentity output;
  bool same;
};

using damagecalc::operator<<;

class SameFileTest : public testing::TestWithParam<SameFileCase> {};

TEST_P(SameFileTest, ComparesKindVolumeAndNumber) {
  const SameFileCase& c = GetParam();
  EXPECT_EQ(same_file(c.input, c.output), c.same);
}

// Number 29 on volume 1, say a disk, and on volume 2, a memory stick.
const SameFileCase cases[] = {
    {"one file on disk", file(Kind::disk_file, 1, 29), file(Kind::disk_file, 1, 29), true},
    {"one named pipe", file(Kind::named_pipe, 1, 29), file(Kind::named_pipe, 1, 29), true},
    {"the same number on another volume", file(Kind::disk_file, 1, 29),
     file(Kind::disk_file, 2, 29), false},
    {"another number on the same volume", file(Kind::disk_file, 1, 29),
     file(Kind::disk_file, 1, 30), false},
    {"a file and a pipe of equal numbers", file(Kind::disk_file, 1, 29),
     file(Kind::named_pipe, 1, 29), false},
    {"a pipe and a file of equal numbers", file(Kind::named_pipe, 1, 29),
     file(Kind::disk_file, 1, 29), false},
    {"one socket, or a console", file(Kind::other, 1, 29), file(Kind::other, 1, 29), false},
    {"two pipes without a number", file(Kind::named_pipe, 1, 0), file(Kind::named_pipe, 1, 0),
     false},
    {"two files without a number", file(Kind::disk_file, 1, 0), file(Kind::disk_file, 1, 0), false},
};
INSTANTIATE_TEST_SUITE_P(Files, SameFileTest, testing::ValuesIn(cases));

}  // namespace
}  // namespace damagecalc
