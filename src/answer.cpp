#include "answer.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace damagecalc {

namespace {

char to_lower(int c) {
  return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
}

// Consumes the rest of the line through its line feed and returns which word
// it holds. Only as many characters as the longest word has are kept.
Outcome read_reply(Console& in) {
  std::array<char, 4> kept{};
  // Counted in 64 bits: a line may be longer than a 32-bit size_t counts.
  std::uint64_t length = 0;       // characters consumed
  std::uint64_t word_length = 0;  // characters up to the last non-blank one
  int c = in.peek();
  for (; c != Console::end_of_input && c != '\n'; c = in.peek()) {
    in.consume();
    if (length < kept.size()) {
      kept[static_cast<std::size_t>(length)] = to_lower(c);
    }
    ++length;
    if (!is_space(c)) {
      word_length = length;
    }
  }
  if (c == '\n') {
    in.consume();
  } else if (in.failed()) {
    return Outcome::failed;
  }
  if (word_length > kept.size()) {
    return Outcome::not_a_number;
  }
  const std::string_view word(kept.data(), static_cast<std::size_t>(word_length));
  if (word == "quit" || word == "exit") {
    return Outcome::quit;
  }
  if (word == "no" || word == "n") {
    return Outcome::no;
  }
  if (word == "yes" || word == "y") {
    return Outcome::yes;
  }
  return Outcome::not_a_number;
}

// Reads one answer by the full rules, without marking its end.
Answer read_whole_answer(Console& in) {
  int c = in.peek();
  while (is_space(c)) {
    in.consume();
    c = in.peek();
  }
  if (c == Console::end_of_input) {
    return {in.failed() ? Outcome::failed : Outcome::end_of_input, 0};
  }

  const bool negative = c == '-';
  const bool has_sign = negative || c == '+';
  if (has_sign) {
    in.consume();
    c = in.peek();
  }
  if (!is_digit(c)) {
    // A word after a sign is none of the words the dialogue knows.
    const Outcome reply = read_reply(in);
    return {has_sign && reply != Outcome::failed ? Outcome::not_a_number : reply, 0};
  }

  // The magnitude stops growing one past the limit, so any number of digits
  // is consumed in fixed space.
  const std::uint64_t limit = negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
  std::uint64_t magnitude = 0;
  for (; is_digit(c); c = in.peek()) {
    in.consume();
    magnitude = std::min((magnitude * 10) + static_cast<std::uint64_t>(c - '0'), limit + 1);
  }
  if (magnitude > limit) {
    return {read_reply(in) == Outcome::failed ? Outcome::failed : Outcome::out_of_range, 0};
  }
  if (c != Console::end_of_input) {
    in.consume();            // the character that ended the number, whatever it is
  } else if (in.failed()) {  // the number may have gone on
    return {Outcome::failed, 0};
  }
  const auto signed_magnitude = static_cast<std::int64_t>(magnitude);
  return {Outcome::number,
          static_cast<std::int32_t>(negative ? -signed_magnitude : signed_magnitude)};
}

}  // namespace

Answer read_answer_fallback(Console& in) {
  const Answer answer = read_whole_answer(in);
  if (answer.outcome != Outcome::failed) {
    in.mark();
  }
  return answer;
}

}  // namespace damagecalc
