#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console.h"

namespace damagecalc {

// What one read of an answer found. Every outcome but `number`,
// `end_of_input` and `failed` has consumed the rest of the line through its line
// feed.
enum class Outcome : std::uint8_t {
  number,        // a whole number in 32 bits, and the one character after it
  not_a_number,  // something else where the number should start
  out_of_range,  // a number outside the signed 32-bit range
  yes,           // the word "yes" or "y", in any case
  no,            // the word "no" or "n", in any case
  quit,          // the word "quit" or "exit", in any case
  end_of_input,  // nothing but white space was left
  failed,        // the console failed before the answer was complete
};

struct Answer {
  Outcome outcome;
  std::int32_t value;  // the number read; 0 for every other outcome
};

// The white space an answer may start with, and its digits; for a character
// as peek() gives it or as it is held.
inline bool is_space(int c) {
  return c == ' ' || (c >= '\t' && c <= '\r');  // \t \n \v \f \r
}

inline bool is_digit(int c) {
  return c >= '0' && c <= '9';
}

// Reads one answer by the full rules: white space, line feeds included, is
// skipped, then an optional sign and decimal digits are consumed, and the one
// character after them is discarded. A reply that is not a number is read up
// to its line feed and told apart as one of the words above or none, ignoring
// case and trailing blanks. Uses memory of fixed size, however long the line.
// Marks the console at the end of every answer but a failed one.
Answer read_answer_fallback(Console& in);

// The common answer, read at once from the characters the console holds:
// white space, one to four digits and the character after them, as
// read_answer_fallback() would read it, stored in `number`; true if so. At
// least five characters must be held after the white space, so that the
// digits need no test of where the held characters end. Anything else, a
// signed or a longer answer among it, is left to the fallback: stores
// nothing and consumes nothing. Four digits hold the values a player
// commonly types, and keep this small enough for the compiler to put in
// line where it is called.
inline bool read_common_number(Console& in, std::int32_t& number) {
  const std::string_view held = in.held();
  std::size_t at = 0;
  while (at < held.size() && is_space(held[at])) {
    ++at;
  }
  const std::size_t digits = at;
  // cppcheck 2.17 on takes this for always true, as if the loop above could
  // only end at the end of what is held.
  // cppcheck-suppress knownConditionTrueFalse
  if (held.size() - digits < 5 || !is_digit(held[at])) {
    return false;
  }
  std::int32_t value = 0;
  for (; at - digits < 4 && is_digit(held[at]); ++at) {
    value = (value * 10) + (held[at] - '0');
  }
  if (is_digit(held[at])) {  // a fifth digit
    return false;
  }
  in.consume(at + 1);  // the number and the character after it
  in.mark();
  number = value;
  return true;
}

}  // namespace damagecalc
