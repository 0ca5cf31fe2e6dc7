// The POSIX port's test of one file on both sides, on made-up fstat() results.

#include "port_posix.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "row_name.h"

namespace damagecalc {
namespace {

struct File {
  mode_t type;
  dev_t device;
  ino_t inode;
};

struct stat status_of(const File& file) {
  struct stat status = {};
  status.st_mode = static_cast<mode_t>(file.type | 0644);  // mode_t is 16 bits on macOS
  status.st_dev = file.device;
  status.st_ino = file.inode;
  return status;
}

struct SameFileCase {
  const char* name;
  File input;
  File output;
  bool same;
};

using damagecalc::operator<<;

class SameFileTest : public testing::TestWithParam<SameFileCase> {};

TEST_P(SameFileTest, ComparesDeviceAndInodeOfFilesThatLoopBack) {
  const SameFileCase& c = GetParam();
  EXPECT_EQ(same_file(status_of(c.input), status_of(c.output)), c.same);
}

// Inode 29 on device 1, say a disk, and on device 2, a tmpfs.
const SameFileCase cases[] = {
    {"one regular file", {S_IFREG, 1, 29}, {S_IFREG, 1, 29}, true},
    {"one FIFO", {S_IFIFO, 1, 29}, {S_IFIFO, 1, 29}, true},
    {"the same inode on another device", {S_IFREG, 1, 29}, {S_IFREG, 2, 29}, false},
    {"another inode on the same device", {S_IFREG, 1, 29}, {S_IFREG, 1, 30}, false},
    {"one terminal", {S_IFCHR, 1, 29}, {S_IFCHR, 1, 29}, false},
    {"one socket", {S_IFSOCK, 1, 29}, {S_IFSOCK, 1, 29}, false},
};
INSTANTIATE_TEST_SUITE_P(Files, SameFileTest, testing::ValuesIn(cases));

}  // namespace
}  // namespace damagecalc
