#pragma once

#include <array>
#include <cstdint>

namespace damagecalc {

// What Windows tells of the file a standard handle is open on: all zero
// for what is not a file on disk (a console, a pipe, a socket) and when
// Windows cannot tell; a number of all zero is none.
struct FileIdentity {
  std::uint64_t volume;                  // the volume's serial number
  std::array<unsigned char, 16> number;  // the file's number there
};

// True when standard input and output are surely one file that the program
// would read back what it writes from: a file on disk, with the same volume
// and the same number, a number given, on both sides. A console, a pipe or
// a socket on both sides is never taken for one: Windows gives a pipe no
// number, and nothing it tells of one pipe on both sides sets it apart from
// the two pipes of a pipeline (a | damagecalc | b).
bool same_file(const FileIdentity& input, const FileIdentity& output);

}  // namespace damagecalc
