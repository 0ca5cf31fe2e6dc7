#pragma once

#include <cstdint>

#include "answer.h"
#include "console.h"

namespace damagecalc {

// Reads one answer as the dialogue reads the answer to a question: the
// common one at once, any other by the full rules.
inline Answer read_answer(Console& in) {
  std::int32_t number = 0;
  if (read_common_number(in, number)) {
    return {Outcome::number, number};
  }
  return read_answer_fallback(in);
}

}  // namespace damagecalc
