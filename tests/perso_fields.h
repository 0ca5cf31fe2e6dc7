#pragma once

// The record's fields in the order the questions fill them, and a comparison
// of records field by field.

#include <algorithm>
#include <array>
#include <cstdint>

#include "perso.h"

namespace damagecalc {

// The field each question fills, in the order they are asked.
inline constexpr std::array<PersoField, 10> fields = {
    &Perso::str,
    &Perso::stam,
    &Perso::dam,
    &Perso::tactics,
    &Perso::anatomy,
    &Perso::lumberjacking,
    &Perso::damage_increase,
    &Perso::speed,
    &Perso::swing_increase,
    &Perso::armor,
};

// Whether two records hold the same values, but perhaps in field `except`.
inline bool same(const Perso& a, const Perso& b, PersoField except = nullptr) {
  return std::all_of(fields.begin(), fields.end(),
                     [&](PersoField field) { return field == except || a.*field == b.*field; });
}

}  // namespace damagecalc
