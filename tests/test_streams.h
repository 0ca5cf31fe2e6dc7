#pragma once

// Stand-ins for a terminal's keyboard and screen, and for files that fail as
// the real ones do, and a reader of what a Console has left.

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <exception>
#include <ios>
#include <streambuf>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "console.h"

// Hands out its input a chunk at a time, as a terminal hands out a line per
// read, and records what had been flushed to `screen` at each read.
class Keyboard : public std::streambuf {
 public:
  Keyboard(std::vector<std::string> chunks, const std::string& screen)
      : chunks_(std::move(chunks)), screen_(screen) {}

  std::vector<std::string> screens;  // what was shown at each wait

 protected:
  int_type underflow() override {
    screens.push_back(screen_);
    if (next_ == chunks_.size()) {
      return traits_type::eof();
    }
    std::string& chunk = chunks_[next_++];
    setg(chunk.data(), chunk.data(), chunk.data() + chunk.size());
    return traits_type::to_int_type(chunk.front());
  }

 private:
  std::vector<std::string> chunks_;
  std::size_t next_ = 0;
  const std::string& screen_;
};

// Keeps what is written in a buffer and shows it only when flushed.
class Screen : public std::streambuf {
 public:
  Screen() {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
  }

  std::string shown;

 protected:
  int sync() override {
    shown.append(pbase(), pptr());
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return 0;
  }

  int_type overflow(int_type c) override {
    sync();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      sputc(traits_type::to_char_type(c));
    }
    return traits_type::not_eof(c);
  }

 private:
  std::array<char, 1 << 16> buffer_{};
};

// A terminal at which lines, a Ctrl-D and more lines were typed before the
// program read any: it says all of them are waiting, as a terminal does, but
// a read stops at the Ctrl-D, which it reports as the end of input once.
class TypedAhead : public std::streambuf {
 public:
  TypedAhead(std::string before, std::string after)
      : before_(std::move(before)), after_(std::move(after)) {}

 protected:
  std::streamsize showmanyc() override {
    return static_cast<std::streamsize>((given_ < 1 ? before_.size() : 0) +
                                        (given_ < 3 ? after_.size() : 0));
  }

  int_type underflow() override {
    switch (given_++) {
      case 0:
        return give(before_);
      case 1:
        return traits_type::eof();  // the Ctrl-D
      case 2:
        return give(after_);
      default:
        return traits_type::eof();
    }
  }

 private:
  int_type give(std::string& text) {
    setg(text.data(), text.data(), text.data() + text.size());
    return text.empty() ? traits_type::eof() : traits_type::to_int_type(text.front());
  }

  std::string before_;
  std::string after_;
  int given_ = 0;
};

// The exception libstdc++'s file buffer throws from underflow() when read()
// fails with `error`.
inline std::exception_ptr read_failure(int error) {
  return std::make_exception_ptr(std::ios_base::failure(
      "basic_filebuf::underflow error reading the file", std::error_code(error, std::system_category())));
}

// Gives the first `good` characters of `text` a few at a time, as a file's
// buffer does, then throws `error` from underflow(), as libstdc++'s file
// buffer does when read() fails. With `good` past the end of `text`, ends
// normally.
class FailingInput : public std::streambuf {
 public:
  FailingInput(std::string text, std::size_t good, std::exception_ptr error = read_failure(EIO))
      : text_(std::move(text)), good_(std::min(good, text_.size())), error_(std::move(error)),
        fails_(good <= text_.size()) {}

  int failures = 0;  // how often it has thrown

 protected:
  int_type underflow() override {
    if (given_ == good_) {
      if (!fails_) {
        return traits_type::eof();
      }
      ++failures;
      std::rethrow_exception(error_);
    }
    const std::size_t size = std::min<std::size_t>(7, good_ - given_);
    char* const start = text_.data() + given_;
    setg(start, start, start + size);
    given_ += size;
    return traits_type::to_int_type(*start);
  }

 private:
  std::string text_;
  std::size_t good_;
  std::exception_ptr error_;
  bool fails_;
  std::size_t given_ = 0;
};

// Takes the first `room` characters written, as a disk that fills up does,
// then refuses the rest and sets errno as write() does.
class FailingOutput : public std::streambuf {
 public:
  explicit FailingOutput(std::size_t room, int error = ENOSPC) : room_(room), error_(error) {}

  std::string written;
  int refusals = 0;  // how many writes it has refused

 protected:
  std::streamsize xsputn(const char* text, std::streamsize size) override {
    const std::size_t taken = std::min(static_cast<std::size_t>(size), room_ - written.size());
    written.append(text, taken);
    if (taken < static_cast<std::size_t>(size)) {
      ++refusals;
      errno = error_;
    }
    return static_cast<std::streamsize>(taken);
  }

  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) {
      return traits_type::not_eof(c);
    }
    const char character = traits_type::to_char_type(c);
    return xsputn(&character, 1) == 1 ? c : traits_type::eof();
  }

 private:
  std::size_t room_;
  int error_;
};

// Takes every character left in `in`.
inline std::string rest_of(Console& in) {
  std::string rest;
  for (int c = in.peek(); c != Console::end; c = in.peek()) {
    rest += static_cast<char>(c);
    in.take();
  }
  return rest;
}
