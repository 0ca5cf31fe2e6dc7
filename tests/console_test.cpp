#include "console.h"

#include <cstddef>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "test_streams.h"

namespace {

TEST(Input, ReadsEveryByteAcrossRefills) {
  std::string bytes;
  for (std::size_t i = 0; i < 200000; ++i) {
    bytes += static_cast<char>(i * 7 % 256);  // every byte value, NUL and 0xFF among them
  }
  std::istringstream stream(bytes);
  Input in(stream);
  EXPECT_EQ(rest_of(in), bytes);
  EXPECT_TRUE(stream.eof());
}

TEST(Input, FlushesItsTieOnlyWhenItsBufferRunsDry) {
  Screen screen;
  std::ostream out(&screen);
  Keyboard keyboard({"ab", "c"}, screen.shown);
  std::istream stream(&keyboard);
  stream.tie(&out);
  Input in(stream);

  out << "first\n";
  EXPECT_EQ(in.peek(), 'a');  // the buffer is empty: flush, then read
  in.take();
  out << "second\n";
  EXPECT_EQ(in.peek(), 'b');  // still buffered: no flush, no read
  in.take();
  EXPECT_EQ(in.peek(), 'c');
  in.take();
  EXPECT_EQ(in.peek(), Input::end);
  EXPECT_EQ(keyboard.screens,
            (std::vector<std::string>{"first\n", "first\nsecond\n", "first\nsecond\n"}));
}

TEST(Input, NeverReadsAgainAfterTheEnd) {
  // On a terminal the end of input is one Ctrl-D; reading on would wait for
  // another.
  std::string screen;
  Keyboard keyboard({"7"}, screen);
  std::istream stream(&keyboard);
  Input in(stream);
  EXPECT_EQ(in.peek(), '7');
  in.take();
  EXPECT_EQ(in.peek(), Input::end);
  EXPECT_EQ(in.peek(), Input::end);
  EXPECT_EQ(keyboard.screens.size(), 2U);
}

// Claims characters it then does not give, as a file cut short while it is
// read may.
class Vanishing : public std::streambuf {
 protected:
  std::streamsize showmanyc() override {
    return 10;
  }
  std::streamsize xsgetn(char* /*text*/, std::streamsize /*size*/) override {
    return 0;
  }
};

TEST(Input, EndsWhenItsSourceFails) {
  Vanishing source;
  std::istream stream(&source);
  Input in(stream);
  EXPECT_EQ(in.peek(), Input::end);
  EXPECT_TRUE(stream.bad());
}

// Takes nothing, as a closed or full output may.
class Refusing : public std::streambuf {
 protected:
  int_type overflow(int_type /*c*/) override {
    return traits_type::eof();
  }
  int sync() override {
    return -1;
  }
};

TEST(OutputBuffer, ReportsAFailingTarget) {
  Refusing target;
  std::ostream out(&target);
  const OutputBuffer buffer(out);
  const auto fails = [&out](const char* what, auto write) {
    out.clear();
    write();
    EXPECT_TRUE(out.bad()) << what;
  };
  out << "fits in the buffer\n";
  EXPECT_TRUE(out.good());
  fails("flushing text", [&out] { out.flush(); });
  fails("flushing nothing", [&out] { out.flush(); });
  fails("text that does not fit", [&out] { out << "abc" << std::string(70000, 'x'); });
  fails("a character that does not fit", [&out] { out << std::string(65536, 'x') << '!'; });
}

TEST(OutputBuffer, PassesTextOnOnlyWhenFlushed) {
  std::ostringstream target;
  {
    const OutputBuffer buffer(target);
    target << "question\n";
    EXPECT_EQ(target.str(), "");  // still in the buffer
    target.flush();
    EXPECT_EQ(target.str(), "question\n");
  }
  target << "after\n";
  EXPECT_EQ(target.str(), "question\nafter\n");
}

// Gives the tests the stream buffer's own entry for a full buffer.
class OpenOutputBuffer : public OutputBuffer {
 public:
  using OutputBuffer::OutputBuffer;
  using OutputBuffer::overflow;
};

TEST(OutputBuffer, OverflowWithoutACharacterFlushes) {
  std::ostringstream target;
  OpenOutputBuffer buffer(target);
  target << "text";
  EXPECT_FALSE(OpenOutputBuffer::traits_type::eq_int_type(
      buffer.overflow(OpenOutputBuffer::traits_type::eof()), OpenOutputBuffer::traits_type::eof()));
  EXPECT_EQ(target.str(), "text");
}

TEST(OutputBuffer, KeepsEveryByteWhateverTheSizes) {
  // Writes that fit, that fill the buffer exactly, that overflow it, and that
  // are larger than it.
  const std::vector<std::size_t> sizes = {1, 100, 65435, 1, 65536, 65537, 200000, 3};
  std::string expected;
  std::ostringstream target;
  {
    const OutputBuffer buffer(target);
    for (std::size_t i = 0; i < sizes.size(); ++i) {
      const std::string text(sizes[i], static_cast<char>('a' + i));
      target << text;
      expected += text;
    }
    // Fill the buffer to its end, so that the next character overflows it.
    const std::string rest(65536 - 3, 'z');
    target << rest;
    target.put('!');
    expected += rest + '!';
  }
  EXPECT_EQ(target.str(), expected);
}

}  // namespace
