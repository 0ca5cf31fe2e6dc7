#include <emscripten.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "perso.h"

// For the page's recall of the last cycle: the answer the record holds to
// `question`, 0 to 9 in the order the questions are asked; 0 for any other.
// The page calls it only while the program waits for the first answer of a
// cycle after a report, when each field holds the last cycle's answer.
extern "C" EMSCRIPTEN_KEEPALIVE std::int32_t damagecalc_answer(int question) {
  static constexpr std::array<PersoField, 10> asked = {&Perso::str,
                                                       &Perso::stam,
                                                       &Perso::dam,
                                                       &Perso::tactics,
                                                       &Perso::anatomy,
                                                       &Perso::lumberjacking,
                                                       &Perso::damage_increase,
                                                       &Perso::speed,
                                                       &Perso::swing_increase,
                                                       &Perso::armor};
  if (question < 0 || static_cast<std::size_t>(question) >= asked.size()) {
    return 0;
  }
  return perso.*asked[static_cast<std::size_t>(question)];
}
