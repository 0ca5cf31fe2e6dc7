// The console over a fake port: reading across buffers, the byte-order mark,
// flushing before reads, read and write failures, and where it leaves the
// input.

#include "console.h"

#include <array>
#include <cerrno>
#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fake_port.h"
#include "row_name.h"

namespace damagecalc {
namespace {

using damagecalc::operator<<;

constexpr std::size_t full = Console::buffer_size;

// ---- Reading

TEST(ConsoleInput, ReadsEveryByteAcrossRefills) {
  std::string bytes;
  for (std::size_t i = 0; i < (3 * full) + 100; ++i) {
    bytes += static_cast<char>(i * 7 % 256);  // every byte value, NUL and 0xFF among them
  }
  FakePort port(bytes);
  Console console(port);
  EXPECT_EQ(rest_of(console), bytes);
  EXPECT_TRUE(console.finish());
  // A full buffer a read, the rest in one more, then the end.
  EXPECT_EQ(static_cast<std::size_t>(port.read_calls), (bytes.size() / full) + 2);
}

TEST(ConsoleInput, FlushesOutputBeforeEveryRead) {
  FakePort port(std::vector<std::string>{"ab", "c"});
  Console console(port);

  console.write("first\n");
  EXPECT_EQ(console.peek(), 'a');  // nothing held: flush, then read
  console.consume();
  console.write("second\n");
  EXPECT_EQ(console.peek(), 'b');  // still held: no flush, no read
  console.consume();
  EXPECT_EQ(console.peek(), 'c');
  console.consume();
  EXPECT_EQ(console.peek(), Console::end_of_input);
  EXPECT_EQ(port.screens,
            (std::vector<std::string>{"first\n", "first\nsecond\n", "first\nsecond\n"}));
}

TEST(ConsoleInput, NeverReadsAgainAfterTheEnd) {
  // At a terminal the end of input is one Ctrl-D; reading on would wait for
  // another.
  FakePort port("7");
  Console console(port);
  EXPECT_EQ(rest_of(console), "7");
  EXPECT_EQ(console.peek(), Console::end_of_input);
  EXPECT_EQ(port.read_calls, 2);
}

TEST(ConsoleInput, EndOfInputTypedAheadIsFinal) {
  // A line, a Ctrl-D and another line typed before the program reads: the
  // line after the Ctrl-D stays for whoever reads the terminal next.
  FakePort port(std::vector<std::string>{"100\n", "", "200\n"});
  Console console(port);
  EXPECT_EQ(rest_of(console), "100\n");
  EXPECT_EQ(console.peek(), Console::end_of_input);
  EXPECT_TRUE(console.finish());
  EXPECT_EQ(port.rest(), "200\n");
}

struct ByteOrderMarkCase {
  const char* name;
  std::vector<std::string> reads;  // what each read of the input gives
  std::string left;
};

class ByteOrderMarkTest : public testing::TestWithParam<ByteOrderMarkCase> {};

TEST_P(ByteOrderMarkTest, IsSkippedOnlyAtTheStart) {
  const ByteOrderMarkCase& c = GetParam();
  FakePort port(c.reads);
  Console console(port);
  EXPECT_EQ(rest_of(console), c.left);
}

const std::string bom = "\xEF\xBB\xBF";  // UTF-8's byte-order mark

const ByteOrderMarkCase byte_order_marks[] = {
    {"before a number", {bom + "42\n"}, "42\n"},
    {"split across reads", {"\xEF", "\xBB", "\xBF" + std::string("42")}, "42"},
    {"whole, the rest in a later read", {bom, "42"}, "42"},
    {"alone", {bom}, ""},
    {"only the first of two", {bom + bom + "1"}, bom + "1"},
    {"cut short", {"\xEF\xBB", "x"}, "\xEF\xBBx"},
    {"cut short by the end", {"\xEF"}, "\xEF"},
    {"not at the start", {"1" + bom}, "1" + bom},
    {"not at the start of a later read", {"1\n", bom + "2"}, "1\n" + bom + "2"},
};
INSTANTIATE_TEST_SUITE_P(ByteOrderMarks, ByteOrderMarkTest, testing::ValuesIn(byte_order_marks));

struct ReadFailure {
  const char* name;
  std::size_t good;  // bytes given before the failure
  int error;
  std::string line;  // on standard error
};

class ReadFailureTest : public testing::TestWithParam<ReadFailure> {};

TEST_P(ReadFailureTest, GivesWhatCameBeforeThenTheEnd) {
  const ReadFailure& c = GetParam();
  const std::string text = "100 100 15 100 100 100 35 50 7 30\n";
  // Seven bytes a read, so that the failure comes after several; the read
  // that meets it gives what it has, as read() does, and the next fails.
  std::vector<std::string> reads;
  for (std::size_t at = 0; at < text.size(); at += 7) {
    reads.push_back(text.substr(at, 7));
  }
  FakePort port(reads);
  port.readable = c.good;
  port.read_errno = c.error;
  Console console(port);
  EXPECT_EQ(rest_of(console), text.substr(0, c.good));
  EXPECT_EQ(console.peek(), Console::end_of_input);
  EXPECT_FALSE(console.finish());
  EXPECT_EQ(port.failed_reads, 1);
  EXPECT_EQ(port.errors, std::vector<std::string>{c.line});
  EXPECT_EQ(port.rest(), text.substr(c.good));  // after the last character consumed
}

const ReadFailure read_failures[] = {
    {"at once", 0, EISDIR, "damagecalc: cannot read standard input: Is a directory\n"},
    {"within a read", 12, EIO, "damagecalc: cannot read standard input: Input/output error\n"},
    {"after a few reads", 28, EBADF,
     "damagecalc: cannot read standard input: Bad file descriptor\n"},
};
INSTANTIATE_TEST_SUITE_P(ReadFailures, ReadFailureTest, testing::ValuesIn(read_failures));

// ---- Writing

TEST(ConsoleOutput, PassesTextOnOnlyWhenFlushed) {
  FakePort port;
  Console console(port);
  console.write("question\n");
  EXPECT_EQ(port.output, "");  // still in the buffer
  EXPECT_TRUE(console.finish());
  EXPECT_EQ(port.output, "question\n");
}

TEST(ConsoleOutput, WithoutABufferPassesEachTextOnAtOnce) {
  FakePort port;
  Console console(port, 0);
  console.write("question\n");
  EXPECT_EQ(port.output, "question\n");
}

TEST(ConsoleOutput, KeepsEveryByteWhateverTheSizes) {
  // Writes that fit, that fill the buffer exactly, that overflow it, and that
  // are larger than it.
  const std::vector<std::size_t> sizes = {1,        100,      full - 101, 1, full,
                                          full - 1, full + 1, 3 * full,   3};
  std::string expected;
  FakePort port;
  Console console(port);
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    const std::string text(sizes[i], static_cast<char>('a' + i));
    console.write(text);
    expected += text;
  }
  EXPECT_TRUE(console.finish());
  EXPECT_EQ(port.output, expected);
}

TEST(ConsoleOutput, WritesOnlyTheTextOfAnArray) {
  // Three characters of an array of eight, after text that leaves room for
  // all of it, for the three alone, or for less; and unbuffered.
  const std::array<char, 8> array = {'a', 'b', 'c', 'x', 'x', 'x', 'x', 'x'};
  for (const std::size_t buffer_size : {full, std::size_t{0}}) {
    for (const std::size_t before : {std::size_t{0}, full - 9, full - 8, full - 5, full - 3}) {
      FakePort port;
      Console console(port, buffer_size);
      const std::string filler(before, '.');
      console.write(filler);
      console.write(array, 3);
      console.write(array, 0);
      console.write(array, 3);
      EXPECT_TRUE(console.finish());
      EXPECT_EQ(port.output, filler + "abcabc") << before << " before, buffer " << buffer_size;
    }
  }
}

struct WriteFailure {
  const char* name;
  std::size_t room;                // bytes the output takes
  std::vector<std::size_t> sizes;  // of the texts written before reading
  std::size_t buffer_size;
};

class WriteFailureTest : public testing::TestWithParam<WriteFailure> {};

TEST_P(WriteFailureTest, StopsReadingAndWriting) {
  const WriteFailure& c = GetParam();
  FakePort port("1\n");
  port.writable = c.room;
  Console console(port, c.buffer_size);
  std::string written;
  for (std::size_t i = 0; i < c.sizes.size(); ++i) {
    const std::string text(c.sizes[i], static_cast<char>('a' + i));
    console.write(text);
    written += text;
  }
  EXPECT_EQ(console.peek(), Console::end_of_input);
  console.write("more\n");
  EXPECT_FALSE(console.finish());
  EXPECT_EQ(port.output, written.substr(0, c.room));
  EXPECT_EQ(port.failed_writes, 1);  // tried once, never again
  EXPECT_EQ(port.read_calls, 0);     // nothing read
  EXPECT_EQ(port.errors,
            std::vector<std::string>{
                "damagecalc: cannot write standard output: No space left on device\n"});
}

const WriteFailure write_failures[] = {
    {"at the first flush", 0, {20}, full},
    {"flushing the middle of a text", 30, {20, 20}, full},
    {"when the buffer is full", 100, {full - 1, 20}, full},
    {"a text larger than the buffer", full + 100, {100, full + 100}, full},
    {"unbuffered", 25, {20, 20, 20}, 0},
};
INSTANTIATE_TEST_SUITE_P(WriteFailures, WriteFailureTest, testing::ValuesIn(write_failures));

TEST(Console, GivesNothingHeldOnceWritingHasFailed) {
  FakePort port("12 34\n");
  port.writable = 0;
  Console console(port);
  EXPECT_EQ(console.peek(), '1');  // the first read flushes nothing, so nothing fails
  console.write("question\n");
  EXPECT_FALSE(console.finish());
  EXPECT_EQ(console.held(), "");
  EXPECT_EQ(console.peek(), Console::end_of_input);
  EXPECT_EQ(port.rest(), "12 34\n");  // given back, none of it taken
}

TEST(Console, TellsBothSidesInTheOrderTheyFailed) {
  FakePort port("1 2 3");
  port.readable = 2;
  port.writable = 3;
  port.write_errno = EPIPE;
  Console console(port);
  EXPECT_EQ(rest_of(console), "1 ");
  console.write("answer\n");
  EXPECT_FALSE(console.finish());
  EXPECT_EQ(port.errors, (std::vector<std::string>{
                             "damagecalc: cannot read standard input: Input/output error\n",
                             "damagecalc: cannot write standard output: Broken pipe\n"}));
}

// ---- Leaving the input

// Answers consumed and marked one after the other: the input is left just
// after the last, however the reads fell.
struct Answered {
  const char* name;
  std::vector<std::string> reads;  // what each read gives
  std::vector<std::string> answers;
};

class AnsweredTest : public testing::TestWithParam<Answered> {};

TEST_P(AnsweredTest, LeavesTheInputAfterTheLastAnswer) {
  const Answered& c = GetParam();
  FakePort port(c.reads);
  Console console(port);
  std::string taken;
  for (const std::string& answer : c.answers) {
    for (const char expected : answer) {
      ASSERT_EQ(console.peek(), static_cast<unsigned char>(expected));
      console.consume();
    }
    console.mark();
    taken += answer;
  }
  EXPECT_TRUE(console.finish());
  std::string input;
  for (const std::string& read : c.reads) {
    input += read;
  }
  EXPECT_EQ(port.rest(), input.substr(taken.size()));
}

const Answered answered[] = {
    {"the rest of the one read", {"quit\nthe rest\n"}, {"quit\n"}},
    {"the last mark after a read", {"12", "34\nquit\n", "rest\n"}, {"1234\n", "quit\n"}},
    {"an answer across three reads", {"1", "2", "3\n", "rest"}, {"123\n"}},
    {"an answer larger than the buffer",
     {std::string(full + 10, '7') + "\nquit\n", "rest\n"},
     {std::string(full + 10, '7') + "\n", "quit\n"}},
};
INSTANTIATE_TEST_SUITE_P(Answers, AnsweredTest, testing::ValuesIn(answered));

// A failure while an answer is being read, after `answered` characters were
// consumed and marked: the input is left at the mark, however much of the
// next answer was consumed, in however many buffers.
struct FailureInsideAnAnswer {
  const char* name;
  std::vector<std::string> reads;  // what each read gives
  std::size_t answered;
  std::size_t readable = FakePort::unlimited;
  std::size_t writable = FakePort::unlimited;
};

class FailureInsideAnAnswerTest : public testing::TestWithParam<FailureInsideAnAnswer> {};

TEST_P(FailureInsideAnAnswerTest, LeavesTheInputAtTheLastMark) {
  const FailureInsideAnAnswer& c = GetParam();
  FakePort port(c.reads);
  port.readable = c.readable;
  port.writable = c.writable;
  Console console(port);
  for (std::size_t i = 0; i < c.answered; ++i) {
    console.peek();
    console.consume();
  }
  console.mark();
  console.write("question\n");  // flushed before the next read
  while (console.peek() != Console::end_of_input) {
    console.consume();
  }
  EXPECT_FALSE(console.finish());
  std::string input;
  for (const std::string& read : c.reads) {
    input += read;
  }
  EXPECT_EQ(port.rest(), input.substr(c.answered));
}

const std::string many_digits(3 * full, '7');

const FailureInsideAnAnswer failures_inside_an_answer[] = {
    {"the read after its start fails", {"1 2", "3\n"}, 2, 3},
    {"the flush before that read fails", {"1 2", "3\n"}, 2, FakePort::unlimited, 0},
    {"it started a read after the mark", {"1 ", "  ", "23", "\n"}, 2, 6},
    {"it outgrew the buffer", {"1 " + many_digits, "\n"}, 2, 2 + many_digits.size()},
};
INSTANTIATE_TEST_SUITE_P(Failures, FailureInsideAnAnswerTest,
                         testing::ValuesIn(failures_inside_an_answer));

}  // namespace
}  // namespace damagecalc
