#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <tuple>

#include "port.h"

namespace damagecalc {

// The program's standard input and output, each buffered in a large buffer
// of its own so that a character read or a text written costs a few
// instructions. Output is flushed when its buffer is full, at the end, and
// before every read, so that a question is on screen whenever the program
// waits for its answer.
//
// A read or a write can fail. The first failure of each side is kept: after
// a failed read nothing more is read, after a failed write nothing more is
// written or read. The console allocates nothing: a program that keeps one
// in static storage can run out of no memory.
class Console {
 public:
  static constexpr int end_of_input = -1;
  static constexpr std::size_t buffer_size = std::size_t{1} << 16;
  // The largest array that write(const std::array&, length) takes.
  static constexpr std::size_t largest_array_write = 64;

  // Reads and writes through `port`, which must outlive it. With an
  // `output_buffer_size` of 0, each text is written to the port at once; at
  // most `buffer_size` is used.
  explicit Console(Port& port, std::size_t output_buffer_size = buffer_size) noexcept;

  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;
  ~Console() = default;

  // The next character, not consumed, or `end_of_input` once the input has
  // ended or either side has failed. Reads when nothing is buffered.
  int peek() {
    return next_ != end_ ? static_cast<unsigned char>(*next_) : refill();
  }

  // Consumes the character that peek() returned.
  // REQUIRES: peek() returned a character, not `end_of_input`.
  void consume() {
    ++next_;
  }

  // The characters buffered and not yet consumed, for a reader that looks
  // at several at once; peek() reads more when there are none. None once
  // either side has failed.
  [[nodiscard]] std::string_view held() const {
    return {next_, static_cast<std::size_t>(end_ - next_)};
  }

  // Consumes the first `count` characters of held().
  // REQUIRES: count <= held().size().
  void consume(std::size_t count) {
    next_ += count;
  }

  // Marks everything consumed so far as the end of a whole answer: finish()
  // seeks the input back to the last mark, so that an answer the console
  // failed in the middle of is left whole for the next reader of the file.
  void mark() {
    mark_ = next_;
    consumed_past_mark_ = 0;
  }

  // Buffers `text`, flushing first if it does not fit; nothing once writing
  // has failed.
  void write(std::string_view text) {
    if (text.size() < static_cast<std::size_t>(output_end_ - output_next_)) {
      std::memcpy(output_next_, text.data(), text.size());
      output_next_ += text.size();
    } else {
      write_through(text);
    }
  }

  // Buffers the first `length` characters of `text`, as write() does, but
  // copies the whole array: one copy of a size known when compiling, where
  // one of `length` characters would call memcpy. What is copied past the
  // text lands in the room the output buffer has past its end, and is
  // written over by the next text.
  // REQUIRES: length <= size.
  template <std::size_t size>
  void write(const std::array<char, size>& text, std::size_t length) {
    // The text ends before the room for it does, at most buffer_size in:
    // the rest of the array must fit in what the buffer has past that.
    static_assert(size <= (std::tuple_size_v<decltype(output_buffer_)> - buffer_size),
                  "an array larger than the room past the output buffer");
    if (length < static_cast<std::size_t>(output_end_ - output_next_)) {
      std::memcpy(output_next_, text.data(), size);
      output_next_ += length;
    } else {
      write_through({text.data(), length});
    }
  }

  // True once a read or a write has failed.
  [[nodiscard]] bool failed() const {
    return read_error_ != 0 || write_error_ != 0;
  }

  // Flushes what is buffered, seeks an input that can be repositioned (a
  // file) back to the last mark, so that the next reader of the file starts
  // just after the last whole answer, and writes each failure to standard
  // error, the failed read before the failed write: "damagecalc: cannot read
  // standard input: Is a directory", say. False if anything failed.
  bool finish();

 private:
  // Starts the input buffer over with a new read: peek() when nothing is
  // buffered.
  int refill();
  // Reads into the input buffer after what it holds, having flushed the
  // output.
  // False at the end of input and on a failure.
  bool read_more();
  // Skips a UTF-8 byte-order mark at the very start of the input.
  void skip_byte_order_mark();
  // Writes a text that does not fit: flushes, then buffers it or, if it is
  // too large to, writes it to the port at once.
  void write_through(std::string_view text);
  // Writes what is buffered to the port; false once writing has failed.
  bool flush();
  // Writes `text` to the port; false if that fails.
  bool send(std::string_view text);
  // Ends all reading, keeping `error`.
  void fail_reading(int error);
  // Ends all writing and reading, keeping `error`.
  void fail_writing(int error);

  Port& port_;

  std::array<char, buffer_size> input_buffer_;  // filled before it is read: not cleared
  const char* next_{};                          // the next character to consume
  const char* end_{};   // the end of what may be consumed: what was read, until a failure
  char* read_end_{};    // the end of what was read, for seeking the input back
  const char* mark_{};  // the last mark, or the buffer's start if it was in an earlier buffer
  // What was consumed past the mark in earlier buffers: an answer may
  // outgrow any buffer, so this is a count, not the characters.
  std::uint64_t consumed_past_mark_ = 0;
  bool at_start_ = true;
  bool input_ended_ = false;

  // With room past its end for the rest of an array copied whole, so that
  // an array whose text fits is copied without a test of its own size.
  std::array<char, buffer_size + largest_array_write> output_buffer_;
  std::size_t output_size_;  // how much of it is used
  char* output_next_{};      // where the next text goes
  char* output_end_{};       // the end of the room for it

  // The errno of the failed read, then of the failed write, or 0. Nothing is
  // read after a failed write, so a read never fails after one.
  int read_error_ = 0;
  int write_error_ = 0;
};

// The program's one console, on the process's standard input and output. In
// static storage: its buffers take no stack and no allocation.
Console& standard_console() noexcept;

}  // namespace damagecalc
