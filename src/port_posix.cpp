#include "port_posix.h"

#include "port.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace damagecalc {

namespace {

// Writes all of `text` to `descriptor`, however many calls it takes: 0, or
// the errno of the failure. A write that takes nothing and tells no error
// would be tried again for ever: it counts as a full device.
int write_all(int descriptor, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(descriptor, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return errno;
    }
    if (written == 0) {
      return ENOSPC;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

class PosixPort final : public Port {
 public:
  ReadResult read(char* buffer, std::size_t room) override {
    for (;;) {
      const ssize_t got = ::read(STDIN_FILENO, buffer, room);
      if (got >= 0) {
        return {static_cast<std::size_t>(got), 0};
      }
      if (errno != EINTR) {
        return {0, errno};
      }
    }
  }

  int write(std::string_view text) override {
    return write_all(STDOUT_FILENO, text);
  }

  void unread(std::uint64_t count) override {
    // Fails with ESPIPE on a pipe or a terminal: what was read from them is
    // gone from them.
    if (count > 0) {
      ::lseek(STDIN_FILENO, -static_cast<off_t>(count), SEEK_CUR);
    }
  }

  bool input_is_output() override {
    struct stat input = {};
    struct stat output = {};
    return ::fstat(STDIN_FILENO, &input) == 0 && ::fstat(STDOUT_FILENO, &output) == 0 &&
           same_file(input, output);
  }

  void write_error(std::string_view line) override {
    write_all(STDERR_FILENO, line);
  }
};

PosixPort standard;

}  // namespace

bool same_file(const struct stat& input, const struct stat& output) {
  return (S_ISREG(input.st_mode) || S_ISFIFO(input.st_mode)) && input.st_dev == output.st_dev &&
         input.st_ino == output.st_ino;
}

Port& standard_port() noexcept {
  return standard;
}

}  // namespace damagecalc
