// Reading one answer: numbers, words and the end of input by the full rules,
// the common answer read at once agreeing with them, and answers cut off by
// a failed read, which leave the input at their start.

#include "answer.h"

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "fake_port.h"
#include "read_answer.h"

namespace damagecalc {
namespace {

struct Case {
  std::string input;
  Outcome outcome;
  std::int32_t value;
  std::string left;  // what the read leaves unread
};

// Prints the input as a C string literal would spell it, so that a row's
// name holds no control byte (a CR in a test's name rewrites the terminal's
// line as CTest lists it) and no byte that is not ASCII.
std::ostream& operator<<(std::ostream& out, const Case& c) {
  constexpr std::string_view plain = "\n\r\t\v\f\"\\";
  constexpr std::string_view escaped = "nrtvf\"\\";
  constexpr std::string_view hex = "0123456789abcdef";
  out << "input \"";
  for (const char byte : c.input) {
    const std::size_t at = plain.find(byte);
    if (at != std::string_view::npos) {
      out << '\\' << escaped[at];
    } else if (byte >= ' ' && byte <= '~') {
      out << byte;
    } else {
      const auto code = static_cast<unsigned char>(byte);
      out << "\\x" << hex[code / 16] << hex[code % 16];
    }
  }
  return out << '"';
}

class ReadAnswerTest : public testing::TestWithParam<Case> {};

// Each row is read as the dialogue reads an answer, twice: as the first of
// the run, when the console holds nothing yet and the full rules read it,
// and as an answer typed ahead, held already, which is read at once where
// the common answer applies.
TEST_P(ReadAnswerTest, ReadsOneAnswer) {
  const Case& c = GetParam();
  for (const bool typed_ahead : {false, true}) {
    FakePort port(c.input);
    Console in(port);
    if (typed_ahead) {
      in.peek();  // reads what there is
    }
    const char* const how = typed_ahead ? "typed ahead" : "first of the run";
    const Answer answer = read_answer(in);
    EXPECT_EQ(answer.outcome, c.outcome) << how;
    EXPECT_EQ(answer.value, c.value) << how;
    EXPECT_EQ(rest_of(in), c.left) << how;
  }
}

const Case numbers[] = {
    {"42\n", Outcome::number, 42, ""},
    {"42", Outcome::number, 42, ""},
    {"42\r\nnext", Outcome::number, 42, "\nnext"},
    {" \t\r\n\n\v\f 42\nnext", Outcome::number, 42, "next"},
    {"+7 8", Outcome::number, 7, "8"},
    {"-7,8", Outcome::number, -7, "8"},
    {"-0\n", Outcome::number, 0, ""},
    {"5-15\n", Outcome::number, 5, "15\n"},
    {"12.7\n", Outcome::number, 12, "7\n"},
    {"12abc\n", Outcome::number, 12, "bc\n"},
    {"999999999\n", Outcome::number, 999999999, ""},
    {"-999999999,1", Outcome::number, -999999999, "1"},
    {"1234567890\n", Outcome::number, 1234567890, ""},
    {"-123456789", Outcome::number, -123456789, ""},
    {"2147483647\n", Outcome::number, 2147483647, ""},
    {"-2147483648\n", Outcome::number, INT32_MIN, ""},
    {"+0000000000000000000000000000002147483647\n", Outcome::number, 2147483647, ""},
};
INSTANTIATE_TEST_SUITE_P(Numbers, ReadAnswerTest, testing::ValuesIn(numbers));

const Case out_of_range[] = {
    {"2147483648\nnext", Outcome::out_of_range, 0, "next"},
    {"-2147483649 and more\nnext", Outcome::out_of_range, 0, "next"},
    {"+99999999999999999999999999999999\n", Outcome::out_of_range, 0, ""},
    {"4294967338\n", Outcome::out_of_range, 0, ""},  // 2^32 + 42: must not wrap to 42
    {"2147483648", Outcome::out_of_range, 0, ""},
};
INSTANTIATE_TEST_SUITE_P(OutOfRange, ReadAnswerTest, testing::ValuesIn(out_of_range));

const Case not_numbers[] = {
    {"abc def\nnext", Outcome::not_a_number, 0, "next"},
    {"  x\n7", Outcome::not_a_number, 0, "7"},
    {"-\nnext", Outcome::not_a_number, 0, "next"},
    {"+ 5\nnext", Outcome::not_a_number, 0, "next"},
    {".5\n", Outcome::not_a_number, 0, ""},
    {"-quit\n", Outcome::not_a_number, 0, ""},
    {"quitx\n", Outcome::not_a_number, 0, ""},
    {"qu it\n", Outcome::not_a_number, 0, ""},
    {"yess\n", Outcome::not_a_number, 0, ""},
    {"nope\n", Outcome::not_a_number, 0, ""},
    {"quit 7\n", Outcome::not_a_number, 0, ""},
    {"junk without a line feed", Outcome::not_a_number, 0, ""},
};
INSTANTIATE_TEST_SUITE_P(NotNumbers, ReadAnswerTest, testing::ValuesIn(not_numbers));

const Case words[] = {
    {"quit\nnext", Outcome::quit, 0, "next"},
    {"exit\n", Outcome::quit, 0, ""},
    {"  QuIt \t \r\nnext", Outcome::quit, 0, "next"},
    {"EXIT", Outcome::quit, 0, ""},
    {"no\n", Outcome::no, 0, ""},
    {"N\r\n", Outcome::no, 0, ""},
    {"yes\n1", Outcome::yes, 0, "1"},
    {"Y \n", Outcome::yes, 0, ""},
};
INSTANTIATE_TEST_SUITE_P(Words, ReadAnswerTest, testing::ValuesIn(words));

const Case ends[] = {
    {"", Outcome::end_of_input, 0, ""},
    {" \n\r\n\t\n", Outcome::end_of_input, 0, ""},
};
INSTANTIATE_TEST_SUITE_P(EndOfInput, ReadAnswerTest, testing::ValuesIn(ends));

// Where the common answer, read at once, ends: after four digits, and only
// with the character after them held.
const Case common_numbers[] = {
    {"9999\n", Outcome::number, 9999, ""},
    {"99999\n", Outcome::number, 99999, ""},
    {"99999", Outcome::number, 99999, ""},
    {" 0042,7", Outcome::number, 42, "7"},
    {"1234", Outcome::number, 1234, ""},
    {"99999999999999999999\nnext", Outcome::out_of_range, 0, "next"},
    {"+000000000042 ", Outcome::number, 42, ""},
    {"\t\v\f\r\n 7\x01", Outcome::number, 7, ""},
    {"7\x80", Outcome::number, 7, ""},
    {"\x80", Outcome::not_a_number, 0, ""},
    {"- 5\n", Outcome::not_a_number, 0, ""},
    {"--5\n", Outcome::not_a_number, 0, ""},
    {"12", Outcome::number, 12, ""},
};
INSTANTIATE_TEST_SUITE_P(CommonNumbers, ReadAnswerTest, testing::ValuesIn(common_numbers));

// The common answer read at once must be what the full rules read: the same
// number and the same rest, or nothing taken at all. Each case is tried as it
// is and with a line after it, as the common answer needs five characters
// held.
class CommonNumberTest : public testing::TestWithParam<Case> {};

TEST_P(CommonNumberTest, AgreesWithTheFullRules) {
  for (const std::string& text : {GetParam().input, GetParam().input + "\nnext line"}) {
    FakePort port(text);
    Console in(port);
    in.peek();  // reads what there is
    std::int32_t number = -1;
    const bool read = read_common_number(in, number);

    FakePort full_port(text);
    Console full(full_port);
    const Answer answer = read_answer_fallback(full);
    if (read) {
      EXPECT_EQ(answer.outcome, Outcome::number) << text;
      EXPECT_EQ(number, answer.value) << text;
      EXPECT_EQ(rest_of(in), rest_of(full)) << text;
    } else {
      EXPECT_EQ(number, -1) << text;  // nothing stored
      EXPECT_EQ(rest_of(in), text);   // nothing taken
    }
  }
}

TEST(CommonNumber, ReadsOnlyBlanksAndUpToFourDigitsAtOnce) {
  // Whether it reads at all: a test of agreement alone would pass if it never
  // did. A signed answer, or a longer one, is left to the full rules.
  const struct {
    const char* text;
    bool read_at_once;
  } rows[] = {
      {"100\n100\n15\n100\n", true},
      {" \t42,7 8 9 10 11", true},
      {"9999\n1234", true},
      {"9999\n", true},  // five characters held, the fewest it needs
      {"99999\n1234", false},
      {"0000000000000000000000000000000042\n1234", false},  // leading zeros are digits
      {" -42,7 8 9 10 11", false},
      {"+9999\n1234", false},
      {"1234", false},  // the character after it not held yet
  };
  for (const auto& row : rows) {
    FakePort port(row.text);
    Console in(port);
    in.peek();
    std::int32_t number = 0;
    EXPECT_EQ(read_common_number(in, number), row.read_at_once) << row.text;
  }
}

INSTANTIATE_TEST_SUITE_P(Numbers, CommonNumberTest, testing::ValuesIn(numbers));
INSTANTIATE_TEST_SUITE_P(OutOfRange, CommonNumberTest, testing::ValuesIn(out_of_range));
INSTANTIATE_TEST_SUITE_P(NotNumbers, CommonNumberTest, testing::ValuesIn(not_numbers));
INSTANTIATE_TEST_SUITE_P(Words, CommonNumberTest, testing::ValuesIn(words));
INSTANTIATE_TEST_SUITE_P(EndOfInput, CommonNumberTest, testing::ValuesIn(ends));
INSTANTIATE_TEST_SUITE_P(CommonNumbers, CommonNumberTest, testing::ValuesIn(common_numbers));

TEST(CommonNumber, LeavesAnAnswerThatRunsPastWhatIsHeld) {
  // A number typed in two reads: the first holds only its start.
  FakePort port(std::vector<std::string>{"  12", "3\n"});
  Console in(port);
  in.peek();
  std::int32_t number = 0;
  EXPECT_FALSE(read_common_number(in, number));
  EXPECT_EQ(in.held(), "  12");
  const Answer answer = read_answer(in);
  EXPECT_EQ(answer.outcome, Outcome::number);
  EXPECT_EQ(answer.value, 123);
}

TEST(ReadAnswer, LongLinesAreTakenWhole) {
  const std::string long_line(1 << 20, 'x');
  const std::string blanks(1 << 20, ' ');
  FakePort port(long_line + "\nquit" + blanks + "\nexit" + long_line + "\n7");
  Console in(port);
  EXPECT_EQ(read_answer(in).outcome, Outcome::not_a_number);
  EXPECT_EQ(read_answer(in).outcome, Outcome::quit);
  EXPECT_EQ(read_answer(in).outcome, Outcome::not_a_number);
  EXPECT_EQ(read_answer(in).value, 7);
}

TEST(ReadAnswer, EndOfInputIsFinal) {
  FakePort port("42");
  Console in(port);
  EXPECT_EQ(read_answer(in).value, 42);
  EXPECT_EQ(read_answer(in).outcome, Outcome::end_of_input);
  EXPECT_EQ(read_answer(in).outcome, Outcome::end_of_input);
}

// An answer cut off by a failed read is not taken: it may have gone on, and
// the input is left at its start. All of `input` is read, then the read
// fails; `left` plays no part.
class CutOffTest : public testing::TestWithParam<Case> {};

TEST_P(CutOffTest, ReadsUpToTheFailure) {
  const Case& c = GetParam();
  FakePort port(c.input);
  port.readable = c.input.size();
  Console in(port);
  const Answer answer = read_answer(in);
  EXPECT_EQ(answer.outcome, c.outcome);
  EXPECT_EQ(answer.value, c.value);
  EXPECT_EQ(in.failed(), c.outcome == Outcome::failed);  // a complete answer reads no further
  in.finish();
  EXPECT_EQ(port.rest(), c.outcome == Outcome::failed ? c.input : "");
}

const Case cut_off[] = {
    {"", Outcome::failed, 0, ""},
    {" \n\t", Outcome::failed, 0, ""},
    {"12", Outcome::failed, 0, ""},
    {"-", Outcome::failed, 0, ""},
    {"+12", Outcome::failed, 0, ""},
    {"99999999999", Outcome::failed, 0, ""},
    {"99999999999 and more", Outcome::failed, 0, ""},
    {"qu", Outcome::failed, 0, ""},
    {"quit", Outcome::failed, 0, ""},
    {"-quit", Outcome::failed, 0, ""},
    {"abc", Outcome::failed, 0, ""},
    // Complete before the failure.
    {"12\n", Outcome::number, 12, ""},
    {"12,", Outcome::number, 12, ""},
    {"quit\n", Outcome::quit, 0, ""},
    {"abc\n", Outcome::not_a_number, 0, ""},
    {"-\n", Outcome::not_a_number, 0, ""},
    {"99999999999\n", Outcome::out_of_range, 0, ""},
};
INSTANTIATE_TEST_SUITE_P(CutOff, CutOffTest, testing::ValuesIn(cut_off));

}  // namespace
}  // namespace damagecalc
