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
  argv.push_back(nullptr);
  EXPECT_EQ(requested(static_cast<int>(argv.size()) - 1, argv.data()), c.request);
}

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
  for (const char* part :
       {"Usage: damagecalc [-h | --help | --version]\n", "-h, --help", "--version", "quit or exit",
        "no or n where STR is asked", "at the very first question", "after --", "Exit status: 0",
        "1 when standard input", "the same\nfile", "man damagecalc"}) {
    EXPECT_NE(help.find(part), std::string_view::npos) << part;
  }
  EXPECT_EQ(help.back(), '\n');
}

}  // namespace
}  // namespace damagecalc
