// The dialogue on a fake port: whole transcripts, how it ends, its messages,
// the question on screen before every wait, and what it writes and leaves of
// the input when the console fails.

#include "dialogue.h"

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fake_port.h"
#include "perso.h"
#include "perso_fields.h"
#include "row_name.h"
#include "texts.h"

namespace damagecalc {
namespace {

using damagecalc::operator<<;

const std::string byte_order_mark = "\xEF\xBB\xBF";

const std::string typical_answers = "100\n100\n15\n100\n100\n100\n35\n50\n7\n30\n";
const std::string typical_cycle = all_prompts() + report("26", "1.5");

// Runs the dialogue on a fake port, from a record of zeros.
class DialogueTest : public testing::Test {
 protected:
  void SetUp() override {
    perso = Perso{};
    p = nullptr;
  }

  // Runs texto(step) on `input` and returns all it wrote.
  static std::string run(const std::string& input, int step = 1) {
    FakePort port(input);
    EXPECT_TRUE(run_on(port, step));
    EXPECT_EQ(port.errors, std::vector<std::string>{});
    return port.output;
  }

  // Runs texto(step) on `port` as main does; false if the console failed.
  static bool run_on(FakePort& port, int step = 1, std::size_t buffer_size = Console::buffer_size) {
    Console console(port, buffer_size);
    texto(step, console);
    return console.finish();
  }
};

TEST_F(DialogueTest, OneCycleReportsAndAsksAgain) {
  EXPECT_EQ(run(typical_answers), typical_cycle + str_prompt);
  EXPECT_EQ(p, &perso);
  // The ninth answer is the swing increase, the tenth the armor.
  const Perso expected{100, 100, 15, 100, 100, 100, 35, 50, 30, 7};
  for (std::size_t i = 0; i < fields.size(); ++i) {
    EXPECT_EQ(perso.*fields[i], expected.*fields[i]) << "answer " << i + 1;
  }
}

TEST_F(DialogueTest, StartsAtTheGivenStep) {
  // From step 11 the report comes first, of a record still all zeros:
  // bonus 6, damage 0, a zero divisor and so the longest delay.
  EXPECT_EQ(run("", 11), report("0", "9.5") + str_prompt);
  EXPECT_EQ(run("30\n", 10), prompts[9] + report("0", "9.5") + str_prompt);
  EXPECT_EQ(perso.armor, 30);
  // A step that is none of the cycle's starts it from the beginning.
  for (const int step : {0, -1, 12, 1000}) {
    EXPECT_EQ(run("", step), str_prompt) << "step " << step;
  }
}

struct Transcript {
  const char* name;
  std::string input;
  std::string output;
};

class TranscriptTest : public DialogueTest, public testing::WithParamInterface<Transcript> {};

TEST_P(TranscriptTest, WritesExactly) {
  const Transcript& transcript = GetParam();
  EXPECT_EQ(run(transcript.input), transcript.output);
}

const Transcript layouts[] = {
    {"typed ahead on one line", "100 100 15 100 100 100 35 50 7 30\n", typical_cycle + str_prompt},
    {"separated by commas", "100,100,15,100,100,100,35,50,7,30,", typical_cycle + str_prompt},
    {"empty lines and blanks", "\n\n  100\n\t100\n\n15\n100\n100\n100\n35\n50\n7\n   30   \n",
     typical_cycle + str_prompt},
    {"carriage returns", "100\r\n100\r\n15\r\n100\r\n100\r\n100\r\n35\r\n50\r\n7\r\n30\r\n",
     typical_cycle + str_prompt},
    {"no final line feed", "100\n100\n15\n100\n100\n100\n35\n50\n7\n30",
     typical_cycle + str_prompt},
    {"5-15 answers DAM and tactics", "100\n100\n5-15\n100\n100\n35\n50\n7\n30\n",
     all_prompts() + report("9", "1.5") + str_prompt},
    {"12.7 answers tactics and anatomy", "100\n100\n15\n12.7\n100\n35\n50\n7\n30\n",
     all_prompts() + report("21", "1.5") + str_prompt},
    {"signs", "+100 +100 +15 -100 -100 -100 -35 +50 -7 +30\n",
     all_prompts() + report("3", "1.5") + str_prompt},
    {"a byte-order mark first", byte_order_mark + "100 100 15 100 100 100 35 50 7 30\n",
     typical_cycle + str_prompt},
    {"two cycles", typical_answers + "100\n100\n15\n100\n100\n100\n35\n30\n7\n100\n",
     typical_cycle + all_prompts() + report("0", "2.5") + str_prompt},
};
INSTANTIATE_TEST_SUITE_P(Layouts, TranscriptTest, testing::ValuesIn(layouts));

const Transcript ends[] = {
    {"nothing typed", "", str_prompt},
    {"only blank lines", "\n \n\t\r\n", str_prompt},
    {"input ends at STAM", "100\n", prompts[0] + prompts[1]},
    {"input ends at armor", "1 2 3 4 5 6 7 8 9\n", all_prompts()},
    {"quit at STR", "quit\n" + typical_answers, str_prompt},
    {"exit at tactics", "100 100 15\nExit\n100\n",
     prompts[0] + prompts[1] + prompts[2] + prompts[3]},
    {"QUIT with blanks at armor", "1 2 3 4 5 6 7 8 9\n  QUIT \r\n1\n", all_prompts()},
    {"no after the report", typical_answers + "no\n" + typical_answers, typical_cycle + str_prompt},
    {"n after the report", typical_answers + "N\n", typical_cycle + str_prompt},
};
INSTANTIATE_TEST_SUITE_P(Ends, TranscriptTest, testing::ValuesIn(ends));

const Transcript errors[] = {
    {"a word at STR", "abc\n", str_prompt + not_a_number_message + str_prompt},
    {"a lone sign at STR", "-\n", str_prompt + not_a_number_message + str_prompt},
    {"the rest of the line goes with the word", "abc 1 2 3\n4\n",
     str_prompt + not_a_number_message + str_prompt + prompts[1]},
    {"out of range", "2147483648 1 2\n", str_prompt + out_of_range_message + str_prompt},
    {"out of range negative", "-2147483649\n", str_prompt + out_of_range_message + str_prompt},
    {"no at STAM is not a number", "1\nno\n",
     prompts[0] + prompts[1] + not_a_number_message + prompts[1]},
    {"yes at STAM is not a number", "1\nyes\n",
     prompts[0] + prompts[1] + not_a_number_message + prompts[1]},
    {"yes after the report asks again", typical_answers + "yes\nY \n",
     typical_cycle + str_prompt + str_prompt + str_prompt},
    {"a byte-order mark later is not a number", "1\n" + byte_order_mark + "2\n",
     prompts[0] + prompts[1] + not_a_number_message + prompts[1]},
    {"12.7 at the last prompt leaves 7 for STR", "1 2 3 4 5 6 7 8 9 12.7\n",
     all_prompts() + report("3", "9.5") + str_prompt + prompts[1]},
};
INSTANTIATE_TEST_SUITE_P(Errors, TranscriptTest, testing::ValuesIn(errors));

// The damage's extremes, through the whole dialogue: the least has no
// positive counterpart in 32 bits.
const Transcript extremes[] = {
    {"the least damage", "0 0 -2147483648 0 0 0 0 0 0 0\n",
     all_prompts() + report("-2147483648", "9.5") + str_prompt},
    {"the greatest damage", "0 0 2147483647 0 0 0 0 0 0 0\n",
     all_prompts() + report("2147483647", "9.5") + str_prompt},
    {"a damage of -1", "0 0 -1 0 0 0 0 1 0 0\n", all_prompts() + report("-1", "9.5") + str_prompt},
    {"a damage of 10", "0 0 10 0 0 0 0 1 0 0\n", all_prompts() + report("10", "9.5") + str_prompt},
};
INSTANTIATE_TEST_SUITE_P(Extremes, TranscriptTest, testing::ValuesIn(extremes));

// With STAM 100, a speed of s makes the whole delay 20000 / (200 * s) =
// 100 / s: each whole delay from 1 to 11, and the text the report gives for
// it (less half a second, between 1 and 9.5).
struct Delay {
  int speed;
  const char* text;
};

std::ostream& operator<<(std::ostream& out, const Delay& delay) {
  return out << "speed " << delay.speed;
}

class DelayTest : public DialogueTest, public testing::WithParamInterface<Delay> {};

TEST_P(DelayTest, ReportsTheDelay) {
  const Delay& delay = GetParam();
  const std::string input = "100 100 15 100 100 100 35 " + std::to_string(delay.speed) + " 7 30\n";
  EXPECT_EQ(run(input), all_prompts() + report("26", delay.text) + str_prompt);
}

const Delay delays[] = {
    {100, "1"},  {50, "1.5"}, {33, "2.5"}, {25, "3.5"}, {20, "4.5"}, {16, "5.5"},
    {14, "6.5"}, {12, "7.5"}, {11, "8.5"}, {10, "9.5"}, {9, "9.5"},
};
INSTANTIATE_TEST_SUITE_P(WholeDelays, DelayTest, testing::ValuesIn(delays));

class EndInALaterCycleTest : public DialogueTest, public testing::WithParamInterface<int> {};

TEST_P(EndInALaterCycleTest, EndsAtTheQuestionWhereQuitIsTyped) {
  const int question = GetParam();  // 0 for STR
  const std::string answers[] = {"100", "100", "15", "100", "100", "100", "35", "50", "7", "30"};
  std::string input = typical_answers;
  std::string expected = typical_cycle;
  for (int i = 0; i < question; ++i) {
    input += answers[i] + "\n";
    expected += prompts[static_cast<std::size_t>(i)];
  }
  EXPECT_EQ(run(input + "quit\n" + typical_answers),
            expected + prompts[static_cast<std::size_t>(question)]);
}

INSTANTIATE_TEST_SUITE_P(EveryQuestion, EndInALaterCycleTest, testing::Range(0, 10));

TEST_F(DialogueTest, FailedAnswersKeepTheFieldsValues) {
  run(typical_answers + "word\n-\n99999999999\nyes\n");
  EXPECT_EQ(perso.str, 100);

  // A field keeps its value until its own step stores a new one.
  run("abc\n1\nx\n2\n");
  EXPECT_EQ(perso.str, 1);
  EXPECT_EQ(perso.stam, 2);
  EXPECT_EQ(perso.dam, 15);
  EXPECT_EQ(perso.armor, 30);
}

std::string last_line(const std::string& text) {
  const std::size_t start = text.rfind('\n', text.size() - 2);
  return text.substr(start == std::string::npos ? 0 : start + 1);
}

TEST_F(DialogueTest, PromptIsShownBeforeEveryWait) {
  // Answers typed ahead, with trailing blanks, carriage returns and a word.
  FakePort keyboard(std::vector<std::string>{"100 100 \n", "15\r\n", "100\t\n", "\n",
                                             "100 100,35 \r\n", "50\n", "7 ", "x\n", "30\n",
                                             "no\n"});
  run_on(keyboard);

  const std::vector<std::string> expected = {
      prompts[0], prompts[2], prompts[3], prompts[4], prompts[4],
      prompts[7], prompts[8], prompts[9], prompts[9], prompts[0],
  };
  ASSERT_EQ(keyboard.screens.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(last_line(keyboard.screens[i]), expected[i]) << "wait " << i;
  }
}

// Where the console fails, and what the dialogue must have written and left.
enum class Side : std::uint8_t { input, output };

struct Failure {
  const char* name;
  Side side;           // the side that fails
  std::size_t good;    // characters that can be read, or written
  std::string output;  // all that is written
  std::string left;    // the input left for the next reader
};

const std::string two_cycles = typical_answers + "1 2 3 4 5 6 7 8 9 10\n";

class DialogueFailureTest : public DialogueTest, public testing::WithParamInterface<Failure> {};

TEST_P(DialogueFailureTest, WritesWhatWasAnsweredAndEnds) {
  const Failure& f = GetParam();
  const bool reading = f.side == Side::input;
  FakePort port(two_cycles);
  (reading ? port.readable : port.writable) = f.good;
  // Output unbuffered where it fails, so that each write meets the failure
  // as it comes.
  EXPECT_FALSE(run_on(port, 1, reading ? Console::buffer_size : 0));
  EXPECT_EQ(port.errors,
            std::vector<std::string>{
                reading ? "damagecalc: cannot read standard input: Input/output error\n"
                        : "damagecalc: cannot write standard output: No space left on device\n"});
  EXPECT_EQ(port.output, f.output);
  EXPECT_EQ(port.failed_reads, reading ? 1 : 0);
  EXPECT_EQ(port.failed_writes, reading ? 0 : 1);
  EXPECT_EQ(port.rest(), f.left);
}

const Failure failures[] = {
    {"reading before the first question", Side::input, 0, str_prompt, two_cycles},
    {"reading in the middle of a number", Side::input, 2, str_prompt, two_cycles},
    {"reading after a number", Side::input, 4, prompts[0] + prompts[1], two_cycles.substr(4)},
    {"reading in the middle of the last number", Side::input, typical_answers.size() - 2,
     all_prompts(), two_cycles.substr(typical_answers.size() - 3)},
    {"reading after a report", Side::input, typical_answers.size(), typical_cycle + str_prompt,
     two_cycles.substr(typical_answers.size())},
    {"reading in the middle of the next cycle", Side::input, typical_answers.size() + 5,
     typical_cycle + prompts[0] + prompts[1] + prompts[2],
     two_cycles.substr(typical_answers.size() + 4)},
    {"writing the first question", Side::output, 0, "", two_cycles},
    {"writing in the middle of the second question", Side::output, prompts[0].size() + 3,
     prompts[0] + "Typ", two_cycles.substr(4)},
    {"writing the report", Side::output, all_prompts().size() + 10, all_prompts() + "Your final",
     two_cycles.substr(typical_answers.size())},
    {"writing after the report", Side::output, typical_cycle.size(), typical_cycle,
     two_cycles.substr(typical_answers.size())},
};
INSTANTIATE_TEST_SUITE_P(Failures, DialogueFailureTest, testing::ValuesIn(failures));

TEST_F(DialogueTest, AFullOutputBufferThatCannotBeWrittenStopsTheCycles) {
  // Many cycles typed ahead; the output fails when its buffer first fills.
  std::string input;
  for (int cycle = 1; cycle <= 1000; ++cycle) {
    input += std::to_string(cycle) + " 100 15 100 100 100 35 50 7 30\n";
  }
  FakePort port(input);
  port.writable = 100;
  EXPECT_FALSE(run_on(port));
  // Each cycle writes as much (the damage has two digits throughout), so the
  // buffer fills in a known cycle, whose STR may or may not have been taken
  // yet; no later cycle was answered.
  const std::size_t cycle_size = all_prompts().size() + report("26", "1.5").size();
  const auto filling_cycle = static_cast<std::int32_t>((Console::buffer_size / cycle_size) + 1);
  EXPECT_GE(perso.str, filling_cycle - 1);
  EXPECT_LE(perso.str, filling_cycle);
  // What was read ends within the line of the last cycle begun, where the
  // buffer filled.
  const std::size_t read = input.size() - port.rest().size();
  const auto line_start = [&input](int cycle) {
    return input.find('\n' + std::to_string(cycle) + ' ') + 1;
  };
  EXPECT_GT(read, line_start(perso.str));
  EXPECT_LE(read, line_start(perso.str + 1));
}

}  // namespace
}  // namespace damagecalc
