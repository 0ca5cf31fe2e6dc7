#pragma once

// Standard input, output and error in memory, failing where a test says, the
// way the system's calls fail: a read gives what it has and the next one
// fails with an errno; a write takes what fits and then fails with one.

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console.h"
#include "port.h"

namespace damagecalc {

class FakePort : public Port {
 public:
  static constexpr std::size_t unlimited = static_cast<std::size_t>(-1);

  // Standard input that holds `input`, all of it ready at once, as a file.
  explicit FakePort(std::string input = {})
      : FakePort(std::vector<std::string>{std::move(input)}) {}

  // Standard input that gives one of `chunks` per read, as a terminal gives
  // a line; an empty one is a Ctrl-D, which ends the input.
  explicit FakePort(std::vector<std::string> chunks) : reads_(std::move(chunks)) {
    for (const std::string& chunk : reads_) {
      input_ += chunk;
    }
  }

  // Where it fails: reads after `readable` bytes given, writes after
  // `writable` bytes taken.
  std::size_t readable = unlimited;
  int read_errno = EIO;
  std::size_t writable = unlimited;
  int write_errno = ENOSPC;

  std::string output;                // all that was written
  std::vector<std::string> screens;  // what had been written at each read
  std::vector<std::string> errors;   // the lines written to standard error
  int read_calls = 0;                // failed ones too
  int failed_reads = 0;
  int failed_writes = 0;

  // The input not given, or given back.
  [[nodiscard]] std::string rest() const {
    return input_.substr(position_);
  }

  ReadResult read(char* buffer, std::size_t room) override {
    ++read_calls;
    screens.push_back(output);
    if (position_ >= readable) {
      ++failed_reads;
      return {0, read_errno};
    }
    if (chunk_ == reads_.size()) {
      return {0, 0};
    }
    const std::string& chunk = reads_[chunk_];
    const std::size_t size = std::min({room, chunk.size() - offset_, readable - position_});
    // A read's bytes, which are not a string: no terminator is owed.
    // NOLINTNEXTLINE(bugprone-not-null-terminated-result)
    std::memcpy(buffer, chunk.data() + offset_, size);
    offset_ += size;
    position_ += size;
    if (offset_ == chunk.size()) {
      ++chunk_;
      offset_ = 0;
    }
    return {size, 0};
  }

  int write(std::string_view text) override {
    const std::size_t taken = std::min(text.size(), writable - std::min(writable, output.size()));
    output.append(text.substr(0, taken));
    if (taken < text.size()) {
      ++failed_writes;
      return write_errno;
    }
    return 0;
  }

  void unread(std::uint64_t count) override {
    position_ -= static_cast<std::size_t>(count);
  }

  // Input and output are never one file here: main() asks, and the runs
  // of the built program test it.
  bool input_is_output() override {
    return false;
  }

  void write_error(std::string_view line) override {
    errors.emplace_back(line);
  }

 private:
  std::vector<std::string> reads_;
  std::string input_;         // all the reads, one after the other
  std::size_t chunk_ = 0;     // the read that comes next
  std::size_t offset_ = 0;    // how much of it was given
  std::size_t position_ = 0;  // bytes of input given, less those given back
};

// Consumes every character left in `in`, and marks the end of each.
inline std::string rest_of(Console& in) {
  std::string rest;
  for (int c = in.peek(); c != Console::end_of_input; c = in.peek()) {
    rest += static_cast<char>(c);
    in.consume();
    in.mark();
  }
  return rest;
}

}  // namespace damagecalc
