#include "console.h"

#include <cerrno>
#include <cstddef>
#include <exception>
#include <istream>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "test_streams.h"

namespace {

// ---- Reading

TEST(ConsoleInput, ReadsEveryByteAcrossRefills) {
  std::string bytes;
  for (std::size_t i = 0; i < 200000; ++i) {
    bytes += static_cast<char>(i * 7 % 256);  // every byte value, NUL and 0xFF among them
  }
  std::stringbuf input(bytes);
  std::stringbuf output;
  Console console(input, output);
  EXPECT_EQ(rest_of(console), bytes);
  EXPECT_FALSE(console.failed());
}

TEST(ConsoleInput, FlushesOutputOnlyWhenItsBufferRunsDry) {
  Screen screen;
  Keyboard keyboard({"ab", "c"}, screen.shown);
  Console console(keyboard, screen);

  console.write("first\n");
  EXPECT_EQ(console.peek(), 'a');  // nothing buffered: flush, then read
  console.take();
  console.write("second\n");
  EXPECT_EQ(console.peek(), 'b');  // still buffered: no flush, no read
  console.take();
  EXPECT_EQ(console.peek(), 'c');
  console.take();
  EXPECT_EQ(console.peek(), Console::end);
  EXPECT_EQ(keyboard.screens,
            (std::vector<std::string>{"first\n", "first\nsecond\n", "first\nsecond\n"}));
}

TEST(ConsoleInput, NeverReadsAgainAfterTheEnd) {
  // At a terminal the end of input is one Ctrl-D; reading on would wait for
  // another.
  std::string screen;
  Keyboard keyboard({"7"}, screen);
  std::stringbuf output;
  Console console(keyboard, output);
  EXPECT_EQ(rest_of(console), "7");
  EXPECT_EQ(console.peek(), Console::end);
  EXPECT_EQ(keyboard.screens.size(), 2U);
}

TEST(ConsoleInput, EndOfInputTypedAheadIsFinal) {
  TypedAhead terminal("100\n", "200\n");
  std::stringbuf output;
  Console console(terminal, output);
  EXPECT_EQ(rest_of(console), "100\n");
  EXPECT_EQ(console.peek(), Console::end);
  EXPECT_FALSE(console.failed());
}

// Claims characters it then does not give: a stream buffer that gives fewer
// than asked for has met the end of input.
class Vanishing : public std::streambuf {
 protected:
  std::streamsize showmanyc() override {
    return 10;
  }
  std::streamsize xsgetn(char* /*text*/, std::streamsize /*size*/) override {
    return 0;
  }
};

TEST(ConsoleInput, ASourceThatGivesNothingHasEnded) {
  Vanishing source;
  std::stringbuf output;
  Console console(source, output);
  EXPECT_EQ(console.peek(), Console::end);
  EXPECT_FALSE(console.failed());
}

struct MarkCase {
  const char* name;
  std::vector<std::string> reads;  // what each read of the input gives
  std::string left;
};

std::ostream& operator<<(std::ostream& out, const MarkCase& c) {
  return out << c.name;
}

class ByteOrderMarkTest : public testing::TestWithParam<MarkCase> {};

TEST_P(ByteOrderMarkTest, IsSkippedOnlyAtTheStart) {
  const MarkCase& c = GetParam();
  std::string screen;
  Keyboard keyboard(c.reads, screen);
  std::stringbuf output;
  Console console(keyboard, output);
  EXPECT_EQ(rest_of(console), c.left);
}

const std::string mark = "\xEF\xBB\xBF";  // UTF-8's byte-order mark

const MarkCase marks[] = {
    {"before a number", {mark + "42\n"}, "42\n"},
    {"split across reads", {"\xEF", "\xBB", "\xBF" + std::string("42")}, "42"},
    {"whole, the rest in a later read", {mark, "42"}, "42"},
    {"alone", {mark}, ""},
    {"only the first of two", {mark + mark + "1"}, mark + "1"},
    {"cut short", {"\xEF\xBB", "x"}, "\xEF\xBBx"},
    {"cut short by the end", {"\xEF"}, "\xEF"},
    {"not at the start", {"1" + mark}, "1" + mark},
    {"not at the start of a later read", {"1\n", mark + "2"}, "1\n" + mark + "2"},
};
INSTANTIATE_TEST_SUITE_P(Marks, ByteOrderMarkTest, testing::ValuesIn(marks));

struct ReadFailure {
  const char* name;
  std::size_t good;  // characters given before the failure
  std::exception_ptr error;
  std::string message;
};

std::ostream& operator<<(std::ostream& out, const ReadFailure& c) {
  return out << c.name;
}

class ReadFailureTest : public testing::TestWithParam<ReadFailure> {};

TEST_P(ReadFailureTest, KeepsWhatCameBeforeAndReadsNoMore) {
  const ReadFailure& c = GetParam();
  const std::string text = "100 100 15 100 100 100 35 50 7 30\n";
  FailingInput input(text, c.good, c.error);
  std::stringbuf output;
  Console console(input, output);
  EXPECT_EQ(rest_of(console), text.substr(0, c.good));
  EXPECT_EQ(console.peek(), Console::end);
  EXPECT_EQ(input.failures, 1);
  EXPECT_EQ(console.errors(), std::vector<std::string>{c.message});
}

const ReadFailure read_failures[] = {
    {"at once", 0, read_failure(EISDIR), "cannot read standard input: Is a directory"},
    {"in the middle", 12, read_failure(EIO), "cannot read standard input: Input/output error"},
    {"after a few reads", 30, read_failure(EBADF),
     "cannot read standard input: Bad file descriptor"},
    {"without a cause", 3, std::make_exception_ptr(std::ios_base::failure("underflow")),
     "cannot read standard input: iostream error"},
    {"another exception", 3, std::make_exception_ptr(std::runtime_error("the disk is gone")),
     "cannot read standard input: the disk is gone"},
};
INSTANTIATE_TEST_SUITE_P(ReadFailures, ReadFailureTest, testing::ValuesIn(read_failures));

// ---- Writing

TEST(ConsoleOutput, PassesTextOnOnlyWhenFlushed) {
  std::stringbuf input;
  std::stringbuf output;
  Console console(input, output);
  console.write("question\n");
  EXPECT_EQ(output.str(), "");  // still in the buffer
  console.finish();
  EXPECT_EQ(output.str(), "question\n");
}

TEST(ConsoleOutput, WithoutABufferPassesEachTextOnAtOnce) {
  std::stringbuf input;
  std::stringbuf output;
  Console console(input, output, 0);
  console.write("question\n");
  EXPECT_EQ(output.str(), "question\n");
}

TEST(ConsoleOutput, KeepsEveryByteWhateverTheSizes) {
  // Writes that fit, that fill the buffer exactly, that overflow it, and that
  // are larger than it.
  const std::vector<std::size_t> sizes = {1, 100, 65435, 1, 65536, 65535, 65537, 200000, 3};
  std::string expected;
  std::stringbuf input;
  std::stringbuf output;
  Console console(input, output);
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    const std::string text(sizes[i], static_cast<char>('a' + i));
    console.write(text);
    expected += text;
  }
  console.finish();
  EXPECT_EQ(output.str(), expected);
  EXPECT_FALSE(console.failed());
}

struct WriteFailure {
  const char* name;
  std::size_t room;                // characters the output takes
  std::vector<std::size_t> sizes;  // of the texts written before reading
  std::size_t buffer_size;
};

std::ostream& operator<<(std::ostream& out, const WriteFailure& c) {
  return out << c.name;
}

class WriteFailureTest : public testing::TestWithParam<WriteFailure> {};

TEST_P(WriteFailureTest, StopsReadingAndWriting) {
  const WriteFailure& c = GetParam();
  std::string screen;
  Keyboard keyboard({"1\n"}, screen);
  FailingOutput output(c.room);
  Console console(keyboard, output, c.buffer_size);
  std::string written;
  for (std::size_t i = 0; i < c.sizes.size(); ++i) {
    const std::string text(c.sizes[i], static_cast<char>('a' + i));
    console.write(text);
    written += text;
  }
  EXPECT_EQ(console.peek(), Console::end);
  console.write("more\n");
  console.finish();
  EXPECT_EQ(output.written, written.substr(0, c.room));
  EXPECT_EQ(output.refusals, 1);          // tried once, never again
  EXPECT_TRUE(keyboard.screens.empty());  // nothing read
  EXPECT_EQ(console.errors(),
            std::vector<std::string>{"cannot write standard output: No space left on device"});
}

const WriteFailure write_failures[] = {
    {"at the first flush", 0, {20}, Console::default_buffer_size},
    {"flushing the middle of a text", 30, {20, 20}, Console::default_buffer_size},
    {"when the buffer is full", 100, {65535, 20}, Console::default_buffer_size},
    {"a text larger than the buffer", 70000, {100, 70000}, Console::default_buffer_size},
    {"unbuffered", 25, {20, 20, 20}, 0},
};
INSTANTIATE_TEST_SUITE_P(WriteFailures, WriteFailureTest, testing::ValuesIn(write_failures));

// Takes text, but cannot hand it to the system at a flush, as a file buffer
// whose write() fails; or throws, as any stream buffer may.
class Unwritable : public std::stringbuf {
 public:
  enum class Fault { sync_fails, sync_throws, write_throws };

  explicit Unwritable(Fault fault) : fault_(fault) {}

 protected:
  int sync() override {
    if (fault_ == Fault::sync_throws) {
      throw std::runtime_error("the terminal hung up");
    }
    return fault_ == Fault::sync_fails ? -1 : 0;
  }

  std::streamsize xsputn(const char* text, std::streamsize size) override {
    if (fault_ == Fault::write_throws) {
      throw std::runtime_error("the terminal hung up");
    }
    return std::stringbuf::xsputn(text, size);
  }

 private:
  Fault fault_;
};

TEST(ConsoleOutput, AFailedHandOverIsAFailure) {
  using Fault = Unwritable::Fault;
  const struct {
    Fault fault;
    const char* message;
  } cases[] = {
      {Fault::sync_fails, "cannot write standard output"},
      {Fault::sync_throws, "cannot write standard output: the terminal hung up"},
      {Fault::write_throws, "cannot write standard output: the terminal hung up"},
  };
  for (const auto& c : cases) {
    std::stringbuf input;
    Unwritable output(c.fault);
    Console console(input, output);
    console.write("question\n");
    console.finish();
    EXPECT_EQ(console.errors(), std::vector<std::string>{c.message}) << c.message;
  }
}

TEST(Console, ReportsBothSidesInTheOrderTheyFailed) {
  FailingInput input("1 2 3", 2);
  FailingOutput output(3);
  Console console(input, output);
  EXPECT_EQ(rest_of(console), "1 ");
  console.write("answer\n");
  console.finish();
  EXPECT_EQ(console.errors(),
            (std::vector<std::string>{"cannot read standard input: Input/output error",
                                      "cannot write standard output: No space left on device"}));
}

// ---- Leaving the input

TEST(Console, LeavesAFileJustAfterTheLastCharacterTaken) {
  std::stringbuf input("quit\nthe rest\n");
  std::stringbuf output;
  {
    Console console(input, output);
    for (int taken = 0; taken < 5; ++taken) {
      console.peek();
      console.take();
    }
    console.finish();
  }
  std::istream rest(&input);
  std::string line;
  std::getline(rest, line);
  EXPECT_EQ(line, "the rest");
}

// A file read in text mode, as Windows' C runtime reads one: each CR LF is
// handed out as a line feed, while positions count the file's bytes.
class TextModeFile : public std::streambuf {
 public:
  explicit TextModeFile(std::string bytes) : bytes_(std::move(bytes)) {}

  std::size_t position = 0;  // in the file's bytes

 protected:
  int_type underflow() override {  // reads all that is left at once
    text_.clear();
    for (; position < bytes_.size(); ++position) {
      if (bytes_.compare(position, 2, "\r\n") != 0) {
        text_ += bytes_[position];
      }
    }
    setg(text_.data(), text_.data(), text_.data() + text_.size());
    return text_.empty() ? traits_type::eof() : traits_type::to_int_type(text_.front());
  }

  pos_type seekoff(off_type offset, std::ios::seekdir way, std::ios::openmode which) override {
    if (offset != 0 || way != std::ios::cur || gptr() != egptr()) {
      return std::streambuf::seekoff(offset, way, which);  // not needed here: fails
    }
    return static_cast<off_type>(position);
  }

  pos_type seekpos(pos_type to, std::ios::openmode /*which*/) override {
    position = static_cast<std::size_t>(static_cast<off_type>(to));
    setg(nullptr, nullptr, nullptr);
    return to;
  }

 private:
  std::string bytes_;
  std::string text_;
};

TEST(Console, CountsEachLineFeedAsCrLfInATextModeFile) {
  TextModeFile file("quit\r\nline two\r\nline three\r\n");
  std::stringbuf output;
  Console console(file, output, Console::default_buffer_size, LineFeeds::crlf);
  for (const char expected : std::string("quit\n")) {
    EXPECT_EQ(console.peek(), expected);
    console.take();
  }
  console.finish();
  EXPECT_EQ(file.position, 6U);  // just after "quit\r\n"
}

// Throws where it is asked to reposition, as a stream buffer may.
class Unseekable : public std::stringbuf {
 public:
  using std::stringbuf::stringbuf;

 protected:
  pos_type seekoff(off_type /*offset*/, std::ios::seekdir /*way*/,
                   std::ios::openmode /*which*/) override {
    throw std::runtime_error("cannot seek");
  }
};

TEST(Console, AnInputThatCannotBeRepositionedIsLeftAsItIs) {
  // A keyboard has no position; the other throws when asked for it.
  std::string screen;
  Keyboard keyboard({"quit\n", "more\n"}, screen);
  Unseekable unseekable("quit\nmore\n");
  for (std::streambuf* input :
       {static_cast<std::streambuf*>(&keyboard), static_cast<std::streambuf*>(&unseekable)}) {
    std::stringbuf output;
    Console console(*input, output);
    console.peek();
    console.take();
    console.finish();
    EXPECT_FALSE(console.failed());
  }
}

}  // namespace
