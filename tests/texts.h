#pragma once

// The texts the program writes, as the tests expect them.

#include <array>
#include <string>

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
inline const std::string out_of_range_message =
    "Please type a number from -2147483648 to 2147483647\n";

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

}  // namespace damagecalc
