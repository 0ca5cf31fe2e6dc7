#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace damagecalc {

// What one read of standard input gave: `size` bytes, none at the end of
// input, or the errno of a failure.
struct ReadResult {
  std::size_t size;
  int error;  // 0 when the read did not fail
};

// The process's standard input, output and error, through the operating
// system's own calls: the one place that knows which system the program runs
// on. Nothing is buffered here. Reads and writes are retried when a signal
// interrupts them; a short write is continued, a short read is given as it
// is. On Windows, a Ctrl-Z in the input ends it, as in a text stream.
class Port {
 public:
  Port(const Port&) = delete;
  Port& operator=(const Port&) = delete;

  // Reads at most `room` bytes of standard input into `buffer`, waiting for
  // at least one: what is ready, or at a terminal the line typed.
  virtual ReadResult read(char* buffer, std::size_t room) = 0;

  // Writes all of `text` to standard output: 0, or the errno of the
  // failure, which may come after part of it was written.
  virtual int write(std::string_view text) = 0;

  // Seeks standard input back by `count` bytes, the ones read after the end
  // of the last whole answer, when it is a file that can be repositioned, so
  // that the next reader of the file reads them; leaves any other input as it
  // is. Called once, at the end, with 0 too.
  virtual void unread(std::uint64_t count) = 0;

  // True when standard input and output are surely one file that the
  // program would read back what it writes from, wherever the file was
  // opened: the same regular file, or on Unix the same FIFO; never a
  // terminal or a socket.
  virtual bool input_is_output() = 0;

  // Writes `line` to standard error with one call, so that it does not
  // interleave with other writers. A failure there has nowhere to be told.
  virtual void write_error(std::string_view line) = 0;

 protected:
  // A port is never destroyed through a Port, so its destructor need not be
  // virtual; a virtual one comes with a deleting destructor, which calls
  // operator delete and so links in the allocator and the exception runtime
  // that comes with it.
  Port() = default;
  ~Port() = default;
};

// The process's own standard input, output and error.
Port& standard_port() noexcept;

}  // namespace damagecalc
