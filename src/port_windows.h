#pragma once

#include <array>
#include <cstdint>

namespace damagecalc {

// What Windows tells of the file a standard handle is open on.
struct FileIdentity {
  bool on_disk;                          // a file on disk, not a console, pipe or socket
  std::uint64_t volume;                  // the volume's serial number
  std::array<unsigned char, 16> number;  // the file's number there; all zero if none was given
};

// True when standard input and output are surely one file that the program
// would read back what it writes from: both a file on disk, with the same
// volume and the same number, and a number given. A console, a pipe or a
// socket on both sides is never taken for one: Windows gives a pipe no
// number, and nothing it tells of one pipe on both sides sets it apart from
// the two pipes of a pipeline (a | damagecalc | b).
bool same_file(const FileIdentity& input, const FileIdentity& output);

}  // namespace damagecalc
