#pragma once

#include <array>
#include <istream>
#include <ostream>
#include <streambuf>
#include <string>

// The characters of an input stream, taken through a buffer of its own so
// that each costs a few instructions. Before any read that may have to wait
// for the player, the stream the input is tied to is flushed, so that the
// question is on screen while the player answers it. Once the stream has
// ended it is not read again.
class Input {
 public:
  static constexpr int end = std::char_traits<char>::eof();

  explicit Input(std::istream& stream) : stream_(stream) {}

  // The next character, left unread, or `end`.
  int peek() {
    return next_ != end_ ? static_cast<unsigned char>(*next_) : refill();
  }

  // Takes the character that peek() returned; only after it returned one.
  void take() {
    ++next_;
  }

 private:
  int refill();

  std::istream& stream_;
  std::array<char, 1 << 16> buffer_{};
  const char* next_ = nullptr;
  const char* end_ = nullptr;
};

// A large buffer of the program's own in front of an output stream's buffer:
// what is written reaches the stream's buffer only when this one is full or
// flushed. Installs itself in the stream; flushes and restores it when it
// goes.
class OutputBuffer : public std::streambuf {
 public:
  explicit OutputBuffer(std::ostream& stream);
  ~OutputBuffer() override;

  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;
  OutputBuffer(OutputBuffer&&) = delete;
  OutputBuffer& operator=(OutputBuffer&&) = delete;

 protected:
  std::streamsize xsputn(const char* text, std::streamsize size) override;
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  // Writes what does not fit: what is buffered first, then the text. Kept
  // out of line, so that the common case saves no registers.
  [[gnu::noinline]] std::streamsize write_through(const char* text, std::streamsize size);
  // Hands everything buffered to the stream's own buffer; false if it fails.
  bool drain();

  std::ostream& stream_;
  std::streambuf* target_;
  std::array<char, 1 << 16> buffer_{};
};
