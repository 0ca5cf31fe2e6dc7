#pragma once

#include <cstdint>

#include "console.h"

// What one read of an answer found. Every outcome but `number`,
// `end_of_input` and `failed` has taken the rest of the line through its line
// feed.
enum class Outcome {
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

// Reads one answer: white space, line feeds included, is skipped, then an
// optional sign and decimal digits are taken, and the one character after
// them is discarded. A reply that is not a number is read up to its line feed
// and told apart as one of the words above or none, ignoring case and
// trailing blanks. Uses memory of fixed size, however long the line.
Answer read_answer(Console& in);
