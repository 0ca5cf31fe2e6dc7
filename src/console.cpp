#include "console.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <exception>
#include <ios>
#include <streambuf>
#include <string>
#include <string_view>
#include <system_error>

namespace {

// Why a stream buffer failed, from what it threw. libstdc++'s file buffers
// throw std::ios_base::failure from a read that fails, with errno as a value
// of the system category; on Windows that category names Windows' own error
// codes, so the value is named as the errno it is.
std::string cause_of(const std::exception& error) {
  if (const auto* failure = dynamic_cast<const std::ios_base::failure*>(&error)) {
    const std::error_code code = failure->code();
    if (code.category() == std::system_category()) {
      return std::generic_category().message(code.value());
    }
    return code.message();
  }
  return error.what();
}

// Why a write failed, from the errno it left; empty if it left none, as a
// stream buffer that is not a file's may.
std::string cause_of_errno(int error) {
  return error != 0 ? std::generic_category().message(error) : std::string();
}

std::string message(std::string_view what, const std::string& cause) {
  std::string text(what);
  if (!cause.empty()) {
    text += ": ";
    text += cause;
  }
  return text;
}

}  // namespace

Console::Console(std::streambuf& input, std::streambuf& output, std::size_t output_buffer_size,
                 LineFeeds line_feeds)
    : input_(input),
      output_(output),
      input_buffer_(default_buffer_size),
      line_feeds_(line_feeds),
      output_buffer_(output_buffer_size),
      output_next_(output_buffer_.data()),
      output_end_(output_buffer_.data() + output_buffer_.size()) {}

int Console::refill() {
  next_ = end_ = input_buffer_.data();
  if (!read_more()) {
    return end;
  }
  if (at_start_) {
    at_start_ = false;
    skip_byte_order_mark();
    if (next_ == end_) {  // the mark was all there was so far
      return refill();
    }
  }
  return static_cast<unsigned char>(*next_);
}

bool Console::read_more() {
  if (input_ended_ || failed()) {
    return false;
  }
  const std::ptrdiff_t filled = end_ - input_buffer_.data();
  char* const free = input_buffer_.data() + filled;
  const auto room = static_cast<std::streamsize>(input_buffer_.size()) - filled;
  try {
    std::streamsize ready = input_.in_avail();
    if (ready <= 0) {
      // Nothing is ready, so the read may wait for the player.
      if (!flush()) {
        return false;
      }
      if (input_.sgetc() == end) {
        input_ended_ = true;
        return false;
      }
      // A stream buffer without a buffer of its own holds just the one
      // character that sgetc() brought.
      ready = std::max<std::streamsize>(input_.in_avail(), 1);
    }
    const std::streamsize wanted = std::min(ready, room);
    const std::streamsize got = std::max<std::streamsize>(input_.sgetn(free, wanted), 0);
    // A stream buffer gives fewer characters than asked for only when it
    // meets the end of input, such as a Ctrl-D typed ahead at a terminal.
    // That end is final, whatever was typed after it.
    if (got < wanted) {
      input_ended_ = true;
    }
    end_ = free + got;
    return got > 0;
  } catch (const std::exception& error) {
    fail_reading(cause_of(error));
    return false;
  }
}

void Console::skip_byte_order_mark() {
  constexpr std::string_view mark = "\xEF\xBB\xBF";
  // The mark may come split across reads, as from a pipe written a byte at
  // a time.
  while (held().size() < mark.size() && mark.substr(0, held().size()) == held() && read_more()) {
  }
  if (held().substr(0, mark.size()) == mark) {
    next_ += mark.size();
  }
}

void Console::write_through(std::string_view text) {
  if (!drain()) {
    return;
  }
  if (text.size() < output_buffer_.size()) {
    write(text);
  } else {  // too large to buffer: no copy
    hand_on(text);
  }
}

bool Console::drain() {
  const std::string_view buffered(output_buffer_.data(),
                                  static_cast<std::size_t>(output_next_ - output_buffer_.data()));
  output_next_ = output_buffer_.data();
  return buffered.empty() ? !write_failed_ : hand_on(buffered);
}

bool Console::hand_on(std::string_view text) {
  const auto size = static_cast<std::streamsize>(text.size());
  return attempt_write([&] { return output_.sputn(text.data(), size) == size; });
}

bool Console::flush() {
  return drain() && attempt_write([this] { return output_.pubsync() == 0; });
}

template <typename Write>
bool Console::attempt_write(Write write) {
  errno = 0;
  try {
    if (write()) {
      return true;
    }
    fail_writing(cause_of_errno(errno));
  } catch (const std::exception& error) {
    fail_writing(cause_of(error));
  }
  return false;
}

void Console::finish() {
  flush();
  if (read_failed_) {
    return;
  }
  using Position = std::streambuf::pos_type;
  std::streamoff unread = end_ - next_;
  if (line_feeds_ == LineFeeds::crlf) {
    // Positions count the file's bytes: a line feed not yet taken stands for
    // two, as Windows' own ftell() takes it to.
    unread += std::count(next_, end_, '\n');
  }
  try {
    const Position here = input_.pubseekoff(0, std::ios::cur, std::ios::in);
    if (here != Position(std::streambuf::off_type{-1})) {
      input_.pubseekpos(here - unread, std::ios::in);
    }
  } catch (const std::exception&) {  // NOLINT(bugprone-empty-catch)
    // An input that cannot be repositioned stays where it is, as a pipe does.
  }
}

// A side that has failed is not used again, so each fails once at most.
void Console::fail_reading(const std::string& cause) {
  read_failed_ = true;
  failed_ = true;
  errors_.push_back(message("cannot read standard input", cause));
  next_ = end_;
}

void Console::fail_writing(const std::string& cause) {
  write_failed_ = true;
  failed_ = true;
  errors_.push_back(message("cannot write standard output", cause));
  // No room from now on, so that every write comes to drain(), which
  // refuses it.
  output_next_ = output_end_ = output_buffer_.data();
}
