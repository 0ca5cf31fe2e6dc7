#include "console.h"

#include <cstddef>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fakes.h"

namespace {

std::string read_all(Input& in) {
  std::string text;
  for (int c = in.peek(); c != Input::end; c = in.peek()) {
    text += static_cast<char>(c);
    in.take();
  }
  return text;
}

TEST(Input, ReadsEveryByteAcrossRefills) {
  std::string bytes;
  for (std::size_t i = 0; i < 200000; ++i) {
    bytes += static_cast<char>(i * 7 % 256);  // every byte value, NUL and 0xFF among them
  }
  std::istringstream stream(bytes);
  Input in(stream);
  EXPECT_EQ(read_all(in), bytes);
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
    target.put('!');
    expected += '!';
  }
  EXPECT_EQ(target.str(), expected);
}

}  // namespace
