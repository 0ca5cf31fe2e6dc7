// The command line: which option decides, and the lines --help must hold.

#include "arguments.h"

#include <ostream>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace damagecalc {
namespace {

struct Case {
  std::vector<const char*> arguments;  // after the program's name
  Request request;
};

// Lets googletest print a failing case as the command line it stands for, such as "damagecalc x
// --version".
std::ostream& operator<<(std::ostream& out, const Case& c) {
  out << "damagecalc";
  for (const char* argument : c.arguments) {
    out << ' ' << argument;
  }
  return out;
}

class RequestedTest : public testing::TestWithParam<Case> {};

TEST_P(RequestedTest, TheFirstKnownOptionDecides) {
  const Case& c = GetParam();
  std::vector<const char*> argv = {"damagecalc"};
  argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
  // As for main, a null ends the array and is not counted: {"-h"} gives three entries and a count
  // of 2.
  argv.push_back(nullptr);
  EXPECT_EQ(requested(static_cast<int>(argv.size()) - 1, argv.data()), c.request);
}

// Two options in one row, in both orders, show that position decides, not rank; the near misses
// pin exact, case-sensitive matching.
const Case cases[] = {
    {{}, Request::dialogue},
    {{"--help"}, Request::help},
    {{"-h"}, Request::help},
    {{"--version"}, Request::version},
    {{"x", "--version"}, Request::version},
    {{"--version", "--help"}, Request::version},
    {{"-h", "--version"}, Request::help},
    // Anything else is ignored, and nothing after "--" is an option.
    {{"x"}, Request::dialogue},
    {{"--helpx", "-H", "-v", "-help", "--Version", ""}, Request::dialogue},
    {{"--", "--help"}, Request::dialogue},
    {{"x", "--", "--version", "-h"}, Request::dialogue},
    {{"--version", "--", "--help"}, Request::version},
};
INSTANTIATE_TEST_SUITE_P(Arguments, RequestedTest, testing::ValuesIn(cases));

TEST(HelpText, NamesTheOptionsTheExitStatusesAndTheManual) {
  const std::string_view help = help_text();
  // The + 1 keeps the line feed. Without one in the text, npos + 1 wraps to 0 and the empty result
  // fails the comparison.
  EXPECT_EQ(help.substr(0, help.find('\n') + 1), "Usage: damagecalc [-h | --help | --version]\n");
  // The line feeds at both ends make each match a whole line, so added words or changed
  // indentation fail.
  for (const char* line : {"\n  -h, --help     show this help and exit\n",
                           "\n      --version  show the version and exit\n"}) {
    EXPECT_NE(help.find(line), std::string_view::npos) << line;
  }
  // Only fragments are pinned, so the wording around them may change.
  for (const char* words : {"Exit status: 0 ", " 1 when ", "man damagecalc"}) {
    EXPECT_NE(help.find(words), std::string_view::npos) << words;
  }
  // main writes the text as it is, so it must end its own last line.
  EXPECT_EQ(help.back(), '\n');
}

}  // namespace
}  // namespace damagecalc
