#include "dialogue.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "answer.h"
#include "console.h"
#include "damage.h"
#include "perso.h"

namespace damagecalc {
namespace {

// Room for every prompt with its line feed: a longer one does not compile.
constexpr std::size_t prompt_room = 48;

// A question: its prompt, and the field of `perso` its answer goes to. The
// prompt is kept in an array of the same size for every question and written
// by copying the whole array, a copy whose size the compiler knows and makes
// in a few moves, where a copy of each prompt's own length is a call of
// memcpy (bench/README.md has what each costs).
struct Question {
  constexpr Question(std::string_view text, PersoField answer_field)
      : prompt(), length(text.size()), field(answer_field) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      prompt[i] = text[i];
    }
  }

  std::array<char, prompt_room> prompt;  // with its line feed, then zeros
  std::size_t length;                    // of the prompt
  PersoField field;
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

// The delay as C++ streams write a float by default: "1", or a whole
// number of seconds and a half from "1.5" to "9.5", the only values the
// calculation gives. Any other value from 1.5 to 9.5 gets the half in its
// whole second (1.7 gives "1.5", 2.0 "2.5"), one below 1.5 "1" and one
// above 9.5 "9.5", so that the table is never read outside its bounds.
std::string_view delay_text(float delay) {
  static constexpr std::array<std::string_view, 10> texts = {"1",   "1.5", "2.5", "3.5", "4.5",
                                                             "5.5", "6.5", "7.5", "8.5", "9.5"};
  if (!(delay >= 1.5F)) {  // NaN too
    return texts.front();
  }
  if (delay >= 9.5F) {
    return texts.back();
  }
  // 1.5 to 8.5 are texts 1 to 8. Made an int first, which processors do in
  // one instruction, where a float made an unsigned size takes several.
  return texts[static_cast<std::size_t>(static_cast<int>(delay))];
}

// Writes `value` in decimal at `out`, with a minus sign when it is negative,
// and returns where it ends. Written here rather than taken from
// std::to_chars, which LLVM's libc++ keeps in its library beside the
// floating-point formatting and the exception runtime: linked in, they
// would lengthen the program's start.
char* write_decimal(char* out, std::int32_t value) {
  auto magnitude = static_cast<std::uint32_t>(value);
  if (value < 0) {
    *out++ = '-';
    magnitude = 0U - magnitude;
  }
  std::array<char, 10> digits;  // filled below, the last digit first
  std::size_t count = 0;
  // The break ends the loop, by the tenth digit at most, as a 32-bit
  // magnitude has no more; the bound, never reached, tells the compiler so,
  // and clang then makes the loop shorter.
  while (count < digits.size()) {
    digits[count++] = static_cast<char>('0' + (magnitude % 10));
    magnitude /= 10;
    if (magnitude == 0) {
      break;
    }
  }
  while (count > 0) {
    *out++ = digits[--count];
  }
  return out;
}

// Writes the three lines of the report at once.
void report(const Hit& hit, Console& console) {
  constexpr std::string_view damage_line = "Your final damage would be ";
  constexpr std::string_view delay_line = "\nAnd your swing delay would be ";
  constexpr std::string_view closing = " secs\nAny more damages you want to see?\n";
  // The longest report holds the longest number and the longest delay.
  constexpr std::size_t longest = damage_line.size() + std::string_view("-2147483648").size() +
                                  delay_line.size() + std::string_view("1.5").size() +
                                  closing.size();
  std::array<char, 160> text;  // filled below, no need to clear it first
  static_assert(longest <= text.size(), "a report longer than its buffer");
  char* out = std::copy(damage_line.begin(), damage_line.end(), text.data());
  out = write_decimal(out, hit.damage);
  out = std::copy(delay_line.begin(), delay_line.end(), out);
  const std::string_view delay = delay_text(hit.swing_delay);
  out = std::copy(delay.begin(), delay.end(), out);
  out = std::copy(closing.begin(), closing.end(), out);
  console.write({text.data(), static_cast<std::size_t>(out - text.data())});
}

// Reads the answer to `question`, whose prompt is written, asking again
// until a number answers it, and stores the number; false when the dialogue
// is to end instead. The first question of a cycle also takes the reply to
// "Any more damages you want to see?".
bool await_answer(const Question& question, bool first_of_cycle, Console& console) {
  for (;;) {
    // ask() has tried the common answer already, and an answer after a
    // wrong one is seldom common.
    const Answer answer = read_answer_fallback(console);
    switch (answer.outcome) {
      case Outcome::number:
        perso.*question.field = answer.value;
        return true;
      case Outcome::end_of_input:
      case Outcome::failed:
      case Outcome::quit:
        return false;
      case Outcome::no:
        if (first_of_cycle) {
          return false;
        }
        console.write(not_a_number_message);
        break;
      case Outcome::yes:
        if (!first_of_cycle) {
          console.write(not_a_number_message);
        }
        break;
      case Outcome::not_a_number:
        console.write(not_a_number_message);
        break;
      case Outcome::out_of_range:
        console.write(out_of_range_message);
        break;
    }
    console.write(question.prompt, question.length);
  }
}

// Asks `question` until a number answers it, and stores the number; false
// when the dialogue is to end instead. The common answer is read here at
// once; anything else by await_answer().
bool ask(const Question& question, bool first_of_cycle, Console& console) {
  console.write(question.prompt, question.length);
  return read_common_number(console, perso.*question.field) ||
         await_answer(question, first_of_cycle, console);
}

}  // namespace
}  // namespace damagecalc

void texto(int step, damagecalc::Console& console) {
  using namespace damagecalc;
  p = &perso;
  // Step 11, the report, comes after the last question.
  auto next = step >= 1 && step <= report_step ? static_cast<std::size_t>(step - 1) : 0;
  for (;; next = 0) {
    for (; next < questions.size(); ++next) {
      if (!ask(questions[next], next == 0, console)) {
        return;
      }
    }
    report(calculate(*p), console);
  }
}
