#pragma once

#include <cstdint>

#include "perso.h"

namespace damagecalc {

// What one hit does: the final damage against the opponent's armor, and the
// delay between two swings in seconds.
struct Hit {
  std::int32_t damage;
  float swing_delay;  // always one of 1, 1.5, 2.5, ..., 8.5, 9.5
};

// Works out the hit from the values alone. Integer arithmetic is 32-bit and
// wraps modulo 2^32 where it leaves that range; every division truncates
// toward zero. `values.swing_increase` plays no part.
Hit calculate(const Perso& values);

}  // namespace damagecalc
