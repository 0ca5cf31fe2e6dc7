#pragma once

// Stand-ins for a terminal's keyboard and screen, for tests of when output
// is flushed, and a reader of what an Input has left.

#include <array>
#include <cstddef>
#include <streambuf>
#include <string>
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

// Takes every character left in `in`.
inline std::string rest_of(Input& in) {
  std::string rest;
  for (int c = in.peek(); c != Input::end; c = in.peek()) {
    rest += static_cast<char>(c);
    in.take();
  }
  return rest;
}
