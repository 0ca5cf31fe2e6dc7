#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

// A fixed number of characters, allocated once and not cleared: each is
// written before it is read, and clearing 64 KiB would cost more than the
// program's own start.
class CharBuffer {
 public:
  explicit CharBuffer(std::size_t size) : data_(new char[size]), size_(size) {}

  [[nodiscard]] char* data() const {
    return data_.get();
  }
  [[nodiscard]] std::size_t size() const {
    return size_;
  }

 private:
  std::unique_ptr<char[]> data_;
  std::size_t size_;
};

// How many bytes of an input's positions a line feed read from it stands
// for: one, or the two of a CR LF where the C runtime reads a file in text
// mode, as Windows' does.
enum class LineFeeds { one_byte, crlf };

// Standard input is read in text mode on Windows, as is, elsewhere.
#ifdef _WIN32
inline constexpr LineFeeds standard_input_line_feeds = LineFeeds::crlf;
#else
inline constexpr LineFeeds standard_input_line_feeds = LineFeeds::one_byte;
#endif

// The program's standard input and output, each through a large buffer of
// its own so that a character read or a text written costs a few
// instructions. Output is handed on when its buffer is full, when it is
// flushed, and just before a read that may have to wait for the player, so
// that the question is on screen while the player answers it.
//
// A read or a write can fail. The first failure of each side is kept as a
// message; from then on nothing more is read and nothing more is written.
class Console {
 public:
  static constexpr int end = std::char_traits<char>::eof();
  static constexpr std::size_t default_buffer_size = std::size_t{1} << 16;

  // Reads from `input` and writes to `output`, which must outlive it. With an
  // `output_buffer_size` of 0, each text is handed on as it is written.
  Console(std::streambuf& input, std::streambuf& output,
          std::size_t output_buffer_size = default_buffer_size,
          LineFeeds line_feeds = LineFeeds::one_byte);

  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // The next character, left unread, or `end` once the input has ended or
  // either side has failed.
  int peek() {
    return next_ != end_ ? static_cast<unsigned char>(*next_) : refill();
  }

  // Takes the character that peek() returned; only after it returned one.
  void take() {
    ++next_;
  }

  // The characters read and not yet taken, for a reader that looks at
  // several at once; peek() reads more when there are none. None once
  // either side has failed, as nothing more is to be read then.
  [[nodiscard]] std::string_view held() const {
    if (failed_) {
      return {};
    }
    return {next_, static_cast<std::size_t>(end_ - next_)};
  }

  // Takes the first `count` characters held.
  void take(std::size_t count) {
    next_ += count;
  }

  // Writes `text`, or nothing once writing has failed.
  void write(std::string_view text) {
    if (text.size() < static_cast<std::size_t>(output_end_ - output_next_)) {
      std::memcpy(output_next_, text.data(), text.size());
      output_next_ += text.size();
    } else {
      write_through(text);
    }
  }

  // True once a read or a write has failed.
  [[nodiscard]] bool failed() const {
    return failed_;
  }

  // What failed, one message for each side that did, in the order they
  // failed: "cannot read standard input: Is a directory", say.
  [[nodiscard]] const std::vector<std::string>& errors() const {
    return errors_;
  }

  // Hands everything written on, and leaves an input that can be
  // repositioned (a file) just after the last character taken, so that the
  // next reader of the file starts there.
  void finish();

 private:
  int refill();
  // Reads into the buffer after what it holds: whatever is ready, or, when
  // nothing is, at least one character after flushing the output. False at
  // the end of input and on a failure.
  bool read_more();
  // Skips a UTF-8 byte-order mark at the very start of the input.
  void skip_byte_order_mark();
  // Writes what does not fit: what is buffered first, then the text.
  void write_through(std::string_view text);
  // Hands what is buffered on to the output; false once writing has failed.
  bool drain();
  // Hands `text` on to the output; false if that fails.
  bool hand_on(std::string_view text);
  // Drains, then has the output hand its own buffer to the system; false
  // once writing has failed.
  bool flush();
  // Runs `write`, a call to the output that returns whether it succeeded,
  // and keeps the cause if it did not: the errno it left, or what it threw.
  template <typename Write>
  bool attempt_write(Write write);
  void fail_reading(const std::string& cause);
  void fail_writing(const std::string& cause);

  std::streambuf& input_;
  std::streambuf& output_;

  CharBuffer input_buffer_;
  const char* next_ = nullptr;  // the next character to take
  const char* end_ = nullptr;   // the end of what was read
  bool at_start_ = true;        // nothing read yet
  bool input_ended_ = false;
  LineFeeds line_feeds_;

  CharBuffer output_buffer_;
  char* output_next_;  // where the next text goes
  char* output_end_;   // the end of the room for it

  std::vector<std::string> errors_;
  bool read_failed_ = false;
  bool write_failed_ = false;
  bool failed_ = false;  // either of them, kept as one flag for the test made per question
};
