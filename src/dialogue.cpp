#include "dialogue.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <string_view>

#include "answer.h"
#include "console.h"
#include "damage.h"
#include "perso.h"

namespace {

struct Question {
  std::string_view prompt;  // with its line feed
  std::int32_t Perso::*field;
};

// Steps 1 to 10, in the order they are asked.
constexpr std::array<Question, 10> questions{{
    {"Type your character's STR\n", &Perso::str},
    {"Type your character's STAM\n", &Perso::stam},
    {"Type your weapon's DAM (1 number only)\n", &Perso::dam},
    {"Type your tactics (without decimals)\n", &Perso::tactics},
    {"Type your anatomy (without decimals)\n", &Perso::anatomy},
    {"Type your lumberjacking (without decimals)\n", &Perso::lumberjacking},
    {"Type the weapon's damage increase\n", &Perso::damage_increase},
    {"Type the weapon's speed\n", &Perso::speed},
    {"Type the weapon's swing increase\n", &Perso::swing_increase},
    {"Type your opponent's armor\n", &Perso::armor},
}};

constexpr int report_step = 11;

constexpr std::string_view not_a_number_message = "Please type a whole number\n";
constexpr std::string_view out_of_range_message =
    "Please type a number from -2147483648 to 2147483647\n";

// Texts go straight into the output's buffer: they need none of the
// formatting that inserting into the stream does.
void write(std::string_view text) {
  std::cout.rdbuf()->sputn(text.data(), static_cast<std::streamsize>(text.size()));
}

// The delay as the stream's default format writes it: "1", or a whole
// number of seconds and a half from "1.5" to "9.5", the only values it takes.
std::string_view delay_text(float delay) {
  static constexpr std::array<std::string_view, 9> halves = {"1.5", "2.5", "3.5", "4.5", "5.5",
                                                             "6.5", "7.5", "8.5", "9.5"};
  if (delay < 1.5F) {
    return "1";
  }
  return halves[static_cast<std::size_t>(delay) - 1];
}

// Writes the three lines of the report at once.
void report(const Hit& hit) {
  constexpr std::string_view damage_line = "Your final damage would be ";
  constexpr std::string_view delay_line = "\nAnd your swing delay would be ";
  constexpr std::string_view closing = " secs\nAny more damages you want to see?\n";
  std::array<char, 160> text;  // filled below, no need to clear it first
  char* end = std::copy(damage_line.begin(), damage_line.end(), text.data());
  end = std::to_chars(end, text.data() + text.size(), hit.damage).ptr;
  end = std::copy(delay_line.begin(), delay_line.end(), end);
  const std::string_view delay = delay_text(hit.swing_delay);
  end = std::copy(delay.begin(), delay.end(), end);
  end = std::copy(closing.begin(), closing.end(), end);
  write({text.data(), static_cast<std::size_t>(end - text.data())});
}

// Asks the question of `step` until a number answers it, and stores the
// number. Returns false when the dialogue is to end instead.
bool ask(int step, Input& input) {
  const Question& question = questions[static_cast<std::size_t>(step - 1)];
  // The first question of a cycle also takes the reply to "Any more damages
  // you want to see?".
  const bool after_report = step == 1;
  for (;;) {
    write(question.prompt);
    const Answer answer = read_answer(input);
    switch (answer.outcome) {
      case Outcome::number:
        perso.*question.field = answer.value;
        return true;
      case Outcome::end_of_input:
      case Outcome::quit:
        return false;
      case Outcome::no:
        if (after_report) {
          return false;
        }
        write(not_a_number_message);
        break;
      case Outcome::yes:
        if (!after_report) {
          write(not_a_number_message);
        }
        break;
      case Outcome::not_a_number:
        write(not_a_number_message);
        break;
      case Outcome::out_of_range:
        write(out_of_range_message);
        break;
    }
  }
}

}  // namespace

void texto(int step) {
  p = &perso;
  Input input(std::cin);
  for (;; step = 1) {
    for (; step < report_step; ++step) {
      if (!ask(step, input)) {
        return;
      }
    }
    report(calculate(*p));
  }
}
