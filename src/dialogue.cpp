#include "dialogue.h"

#include <array>
#include <cassert>
#include <cstdint>
#include <iostream>

#include "answer.h"
#include "damage.h"
#include "perso.h"

namespace {

struct Question {
  const char* prompt;
  std::int32_t Perso::*field;
};

// Steps 1 to 10, in the order they are asked.
constexpr std::array<Question, 10> questions{{
    {"Type your character's STR", &Perso::str},
    {"Type your character's STAM", &Perso::stam},
    {"Type your weapon's DAM (1 number only)", &Perso::dam},
    {"Type your tactics (without decimals)", &Perso::tactics},
    {"Type your anatomy (without decimals)", &Perso::anatomy},
    {"Type your lumberjacking (without decimals)", &Perso::lumberjacking},
    {"Type the weapon's damage increase", &Perso::damage_increase},
    {"Type the weapon's speed", &Perso::speed},
    {"Type the weapon's swing increase", &Perso::swing_increase},
    {"Type your opponent's armor", &Perso::armor},
}};

constexpr int report_step = 11;

constexpr const char* not_a_number_message = "Please type a whole number";
constexpr const char* out_of_range_message = "Please type a number from -2147483648 to 2147483647";

void report(const Hit& hit) {
  std::cout << "Your final damage would be " << hit.damage << '\n'
            << "And your swing delay would be " << hit.swing_delay << " secs\n"
            << "Any more damages you want to see?\n";
}

// Asks the question of `step` until a number answers it, and stores the
// number. Returns false when the dialogue is to end instead.
bool ask(int step) {
  const Question& question = questions[static_cast<std::size_t>(step - 1)];
  // The first question of a cycle also takes the reply to "Any more damages
  // you want to see?".
  const bool after_report = step == 1;
  for (;;) {
    std::cout << question.prompt << '\n';
    const Answer answer = read_answer(std::cin);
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
        std::cout << not_a_number_message << '\n';
        break;
      case Outcome::yes:
        if (!after_report) {
          std::cout << not_a_number_message << '\n';
        }
        break;
      case Outcome::not_a_number:
        std::cout << not_a_number_message << '\n';
        break;
      case Outcome::out_of_range:
        std::cout << out_of_range_message << '\n';
        break;
    }
  }
}

}  // namespace

void texto(int step) {
  p = &perso;
  assert(step >= 1 && step <= report_step);
  for (;; step = step % report_step + 1) {
    if (step == report_step) {
      report(calculate(*p));
    } else if (!ask(step)) {
      return;
    }
  }
}
