#pragma once

#include <array>
#include <cstdint>

namespace damagecalc {

// What Windows tells of the file a standard handle is open on.
struct FileIdentity {
  enum class Kind {
    other,       // a console, a socket, a pipe Windows does not name, or unknown
    disk_file,   // a file on disk
    named_pipe,  // a pipe that GetNamedPipeInfo() knows
  };
  Kind kind;
  std::uint64_t volume;                  // the volume's serial number
  std::array<unsigned char, 16> number;  // the file's number there; all zero if none was given
};

// True when standard input and output are surely one file that the program
// would read back what it writes from: both a file on disk or both a named
// pipe, with the same volume and the same number, and a number given. A
// console or a socket on both sides is the usual interactive case and is not.
bool same_file(const FileIdentity& input, const FileIdentity& output);

}  // namespace damagecalc
