#include "console.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace damagecalc {

namespace {

Console standard(standard_port());

// Writes "damagecalc: `what`: " and the system's words for `error` to
// standard error, in one write; nothing if `error` is 0.
void report_failure(Port& port, int error, const char* what) {
  if (error == 0) {
    return;
  }
  std::array<char, 256> line{};
  const int length =
      std::snprintf(line.data(), line.size(), "damagecalc: %s: %s\n", what, std::strerror(error));
  port.write_error(
      {line.data(), std::min(static_cast<std::size_t>(std::max(length, 0)), line.size() - 1)});
}

}  // namespace

Console& standard_console() noexcept {
  return standard;
}

Console::Console(Port& port, std::size_t output_buffer_size) noexcept
    : port_(port), output_size_(std::min(output_buffer_size, buffer_size)) {
  // In the body, as the buffers are not cleared: only their places are taken.
  next_ = end_ = mark_ = read_end_ = input_buffer_.data();
  output_next_ = output_buffer_.data();
  output_end_ = output_buffer_.data() + output_size_;
}

int Console::refill() {
  if (input_ended_ || failed()) {
    return end_of_input;
  }
  consumed_past_mark_ += static_cast<std::uint64_t>(next_ - mark_);
  next_ = end_ = mark_ = read_end_ = input_buffer_.data();
  if (!read_more()) {
    return end_of_input;
  }
  if (at_start_) {
    at_start_ = false;
    skip_byte_order_mark();
    if (next_ == end_) {  // the byte-order mark was all there was so far
      return refill();
    }
  }
  return static_cast<unsigned char>(*next_);
}

bool Console::read_more() {
  if (input_ended_ || failed() || !flush()) {
    return false;
  }
  const auto room =
      input_buffer_.size() - static_cast<std::size_t>(read_end_ - input_buffer_.data());
  const ReadResult got = port_.read(read_end_, room);
  if (got.error != 0) {
    fail_reading(got.error);
    return false;
  }
  if (got.size == 0) {  // final: at a terminal, a Ctrl-D, whatever was typed after it
    input_ended_ = true;
    return false;
  }
  read_end_ += got.size;
  end_ = read_end_;
  return true;
}

void Console::skip_byte_order_mark() {
  constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
  // Whether the characters held begin as the byte-order mark does, as far
  // as both go.
  const auto matches = [this, byte_order_mark] {
    const std::size_t common = std::min(held().size(), byte_order_mark.size());
    return std::equal(next_, next_ + common, byte_order_mark.begin());
  };
  // The byte-order mark may come split across reads, as from a pipe written
  // a byte at a time.
  while (held().size() < byte_order_mark.size() && matches() && read_more()) {
  }
  if (held().size() >= byte_order_mark.size() && matches()) {
    consume(byte_order_mark.size());
  }
}

void Console::write_through(std::string_view text) {
  if (!flush()) {
    return;
  }
  if (text.size() < output_size_) {
    write(text);
  } else {  // too large to buffer: no copy
    send(text);
  }
}

bool Console::flush() {
  const std::string_view buffered(output_buffer_.data(),
                                  static_cast<std::size_t>(output_next_ - output_buffer_.data()));
  output_next_ = output_buffer_.data();
  return buffered.empty() ? write_error_ == 0 : send(buffered);
}

bool Console::send(std::string_view text) {
  const int error = port_.write(text);
  if (error != 0) {
    fail_writing(error);
    return false;
  }
  return true;
}

void Console::fail_reading(int error) {
  read_error_ = error;
  end_ = next_;  // nothing more to consume; read_end_ still knows what was read
}

void Console::fail_writing(int error) {
  write_error_ = error;
  end_ = next_;
  // No room from now on, so that every write comes to flush(), which
  // refuses it.
  output_next_ = output_end_ = output_buffer_.data();
}

bool Console::finish() {
  flush();
  // Back to the end of the last whole answer: over what was read and not
  // consumed (a failed read moves no position, so after one too), and over
  // the part of an answer consumed before a failure.
  port_.unread(consumed_past_mark_ + static_cast<std::uint64_t>(read_end_ - mark_));
  report_failure(port_, read_error_, "cannot read standard input");
  report_failure(port_, write_error_, "cannot write standard output");
  return !failed();
}

}  // namespace damagecalc
