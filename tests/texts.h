#pragma once

// What the C++ tests share: the texts the program writes, the record's fields
// in the order they are asked, and how a row of a table of cases is printed.

#include <algorithm>
#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>

#include "perso.h"

namespace damagecalc {

// The ten questions in the order they are asked, each with its line feed.
inline const std::array<std::string, 10> prompts = {
    "Type your character's STR\n",
    "Type your character's STAM\n",
    "Type your weapon's DAM (1 number only)\n",
    "Type your tactics (without decimals)\n",
    "Type your anatomy (without decimals)\n",
    "Type your lumberjacking (without decimals)\n",
    "Type the weapon's damage increase\n",
    "Type the weapon's speed\n",
    "Type the weapon's swing increase\n",
    "Type your opponent's armor\n",
};
inline const std::string str_prompt = prompts[0];
inline const std::string not_a_number_message = "Please type a whole number\n";
inline const std::string out_of_range_message = "Please type a number from -2147483648 to 2147483647\n";

// The ten prompts in order, as one answer after another fills them.
inline std::string all_prompts() {
  std::string text;
  for (const std::string& prompt : prompts) {
    text += prompt;
  }
  return text;
}

// The three lines of a report.
inline std::string report(const std::string& damage, const std::string& delay) {
  return "Your final damage would be " + damage + "\nAnd your swing delay would be " + delay +
         " secs\nAny more damages you want to see?\n";
}

// The field each question fills, in the order they are asked.
inline constexpr std::array<std::int32_t Perso::*, 10> fields = {
    &Perso::str,     &Perso::stam,           &Perso::dam,   &Perso::tactics,
    &Perso::anatomy, &Perso::lumberjacking,  &Perso::damage_increase,
    &Perso::speed,   &Perso::swing_increase, &Perso::armor,
};

// Whether two records hold the same values, but perhaps in field `except`.
inline bool same(const Perso& a, const Perso& b, std::int32_t Perso::*except = nullptr) {
  return std::all_of(fields.begin(), fields.end(), [&](std::int32_t Perso::*field) {
    return field == except || a.*field == b.*field;
  });
}

// Prints a row of a table of cases by its `name`, so that a failure says
// which row it is. A test file brings it in with `using
// damagecalc::operator<<;` in the anonymous namespace of its rows.
template <typename Row, typename = decltype(std::declval<const Row&>().name)>
std::ostream& operator<<(std::ostream& out, const Row& row) {
  return out << row.name;
}

}  // namespace damagecalc
