// Runs the dialogue on arbitrary bytes as its input and checks what must hold
// whatever is typed: the dialogue ends when the bytes run out, every line it
// writes is one it may write, in an order it may write them, each answer
// changes its own field alone, a failed answer changes nothing, and each
// report shows the calculation of the values it was made from.
//
// Then it runs the dialogue again on the same bytes, given in several reads,
// with a read that fails and a write that fails at points the first bytes
// choose, and checks that it ends, that it tells exactly the failures that
// came, that what it wrote is a start of what it wrote without them, and
// that it left the input just after the last answer it took. Last, it checks
// that the common answer read at once is read as the full rules read it.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "../fake_port.h"
#include "../perso_fields.h"
#include "../read_answer.h"
#include "../texts.h"
#include "answer.h"
#include "console.h"
#include "damage.h"
#include "dialogue.h"
#include "perso.h"

namespace damagecalc {
namespace {

constexpr std::string_view damage_line = "Your final damage would be ";
constexpr std::string_view delay_line = "And your swing delay would be ";
constexpr std::string_view closing_question = "Any more damages you want to see?\n";

struct Line {
  std::string text;  // with its line feed
  Perso values;      // the record when the line was written
};

// Takes every character as it is written and keeps each line with a copy of
// the record at the moment its line feed was written.
class Recorder : public FakePort {
 public:
  using FakePort::FakePort;

  std::vector<Line> lines;
  std::string partial;

  int write(std::string_view text) override {
    for (const char c : text) {
      partial += c;
      if (c == '\n') {
        lines.push_back({partial, perso});
        partial.clear();
      }
    }
    return FakePort::write(text);
  }
};

[[noreturn]] void fail(const std::string& what, std::size_t line) {
  std::cerr << "line " << line + 1 << ": " << what << '\n';
  std::abort();
}

std::optional<std::size_t> prompt_step(std::string_view text) {
  for (std::size_t i = 0; i < prompts.size(); ++i) {
    if (text == prompts[i]) {
      return i;
    }
  }
  return std::nullopt;
}

std::string delay_text(float delay) {
  std::ostringstream out;
  out << delay;
  return out.str();
}

// Checks the three report lines starting at `at` against the record they
// were written from.
void check_report(const std::vector<Line>& lines, std::size_t at) {
  if (at + 3 > lines.size()) {
    fail("report cut short", at);
  }
  const Hit hit = calculate(lines[at].values);
  if (lines[at].text != std::string(damage_line) + std::to_string(hit.damage) + '\n') {
    fail("wrong damage line: " + lines[at].text, at);
  }
  static constexpr std::array<std::string_view, 10> delays = {"1",   "1.5", "2.5", "3.5", "4.5",
                                                              "5.5", "6.5", "7.5", "8.5", "9.5"};
  const std::string delay = delay_text(hit.swing_delay);
  const bool known = std::find(delays.begin(), delays.end(), delay) != delays.end();
  if (!known || lines[at + 1].text != std::string(delay_line) + delay + " secs\n") {
    fail("wrong delay line: " + lines[at + 1].text, at + 1);
  }
  if (lines[at + 2].text != closing_question) {
    fail("missing closing question", at + 2);
  }
}

// Walks the transcript as the cycle must go: a prompt is followed by the next
// prompt (its answer taken), by an error line and the same prompt again (the
// record unchanged), by the STR prompt again after a "yes", or by the end.
void check(const std::vector<Line>& lines, const Perso& start) {
  std::size_t step = 0;  // the step whose prompt comes next, 0 for STR
  Perso before = start;  // the record before the prompt's answer
  for (std::size_t i = 0; i < lines.size();) {
    if (prompt_step(lines[i].text) != step) {
      fail("expected prompt " + std::string(prompts[step]) + ", got: " + lines[i].text, i);
    }
    if (!same(lines[i].values, before)) {
      fail("the record changed before its answer", i);
    }
    const std::size_t next = i + 1;
    if (next == lines.size()) {
      break;
    }
    const std::string& text = lines[next].text;
    const Perso& after = lines[next].values;
    if (text == not_a_number_message || text == out_of_range_message) {
      if (!same(after, before)) {
        fail("a failed answer changed the record", next);
      }
      i = next + 1;
      if (i == lines.size()) {
        fail("no prompt after an error line", next);
      }
      continue;
    }
    if (step == 0 && text == prompts[0]) {  // "yes" after a report
      if (!same(after, before)) {
        fail("a yes changed the record", next);
      }
      i = next;
      continue;
    }
    if (!same(after, before, fields[step])) {
      fail("an answer changed another field", next);
    }
    before = after;
    if (step + 1 == prompts.size()) {
      check_report(lines, next);
      step = 0;
      i = next + 3;
    } else {
      ++step;
      i = next;
    }
  }
}

// The input in chunks, one a read, of a size its length chooses, so that
// answers run across the ends of reads.
std::vector<std::string> in_reads(const std::string& input) {
  const std::size_t chunk = 1 + (input.size() % 41);
  std::vector<std::string> chunks;
  for (std::size_t at = 0; at < input.size(); at += chunk) {
    chunks.push_back(input.substr(at, chunk));
  }
  return chunks;
}

// Reads the input answer by answer twice, the common answer at once where it
// can be and by the full rules otherwise, and by the full rules alone, and
// checks that both read the same answers.
void compare_readers(const std::string& input) {
  const std::vector<std::string> chunks = in_reads(input);
  FakePort both_source(chunks);
  FakePort full_source(chunks);
  Console both(both_source);
  Console full(full_source);
  for (;;) {
    const Answer answer = read_answer(both);
    const Answer expected = read_answer_fallback(full);
    if (answer.outcome != expected.outcome || answer.value != expected.value) {
      fail("the answer read at once differs from the full rules' reading", 0);
    }
    if (answer.outcome == Outcome::end_of_input) {
      return;
    }
  }
}

// Where the second run fails: after `read` characters of input, after
// `written` characters of output; a point past the end is never reached.
// The output is buffered in `buffer_size` characters, so that a write fails
// wherever the dialogue is, not only where it flushes.
struct FailurePoints {
  std::size_t read;
  std::size_t written;
  std::size_t buffer_size;
};

FailurePoints take_failure_points(const std::uint8_t*& data, std::size_t& size) {
  std::array<std::uint8_t, 5> bytes{};
  const std::size_t taken = std::min(size, bytes.size());
  std::copy(data, data + taken, bytes.begin());
  data += taken;
  size -= taken;
  return {std::size_t{bytes[0]} << 8 | bytes[1], std::size_t{bytes[2]} << 8 | bytes[3],
          std::size_t{bytes[4]} * 16};
}

// A failing output that keeps the record as it was when writing failed,
// and counts the reads asked for after that.
class FailingRecorder : public FakePort {
 public:
  using FakePort::FakePort;

  Perso at_failure{};
  int reads_after_failed_write = 0;

  ReadResult read(char* buffer, std::size_t room) override {
    if (failed_writes > 0) {
      ++reads_after_failed_write;
    }
    return FakePort::read(buffer, room);
  }

  int write(std::string_view text) override {
    const int error = FakePort::write(text);
    if (error != 0) {
      at_failure = perso;
    }
    return error;
  }
};

// Runs the dialogue on the input of `out`, from the record `start`, through
// to its end.
void run_whole(Recorder& out, const Perso& start) {
  perso = start;
  Console console(out, 0);  // passes each text on as it is written
  texto(1, console);        // must come back once the bytes run out
  if (!console.finish()) {
    fail("a failure without one", 0);
  }
}

// Checks that a run that failed left the input just after the last answer
// it took: the dialogue on the input it consumed must write what the whole
// run wrote, from the same records, as far as it goes, and end with the
// record the failed run ended with. Input left in the middle of an answer
// would read as another answer (12 of 12345, "qu" of "quit").
void check_input_left(const std::string& input, const std::string& rest,
                      const std::vector<Line>& whole, const Perso& start) {
  const Perso at_end = perso;
  Recorder consumed(input.substr(0, input.size() - rest.size()));
  run_whole(consumed, start);
  const bool is_start = consumed.lines.size() <= whole.size() &&
                        std::equal(consumed.lines.begin(), consumed.lines.end(), whole.begin(),
                                   [](const Line& a, const Line& b) {
                                     return a.text == b.text && same(a.values, b.values);
                                   });
  if (!is_start || !same(perso, at_end)) {
    fail("the input was left inside an answer", 0);
  }
}

void check_failures(const std::string& input, const std::vector<Line>& whole, const Perso& start,
                    const FailurePoints& at) {
  std::string whole_output;
  for (const Line& line : whole) {
    whole_output += line.text;
  }
  perso = start;
  FailingRecorder port(in_reads(input));
  port.readable = at.read;
  port.writable = at.written;
  Console console(port, at.buffer_size);
  texto(1, console);  // must come back at the failure, if not before
  console.finish();

  std::vector<std::string> expected;
  if (port.failed_reads > 0) {
    expected.emplace_back("damagecalc: cannot read standard input: Input/output error\n");
  }
  if (port.failed_writes > 0) {
    expected.emplace_back("damagecalc: cannot write standard output: No space left on device\n");
  }
  // Nothing is read once writing has failed.
  if (port.reads_after_failed_write > 0) {
    fail("read on after a failed write", 0);
  }
  // Nor is anything answered: the record stays as it was.
  if (port.failed_writes > 0 && !same(perso, port.at_failure)) {
    fail("answered on after a failed write", 0);
  }
  std::sort(expected.begin(), expected.end());
  std::vector<std::string> told = port.errors;
  std::sort(told.begin(), told.end());
  if (told != expected || port.failed_reads > 1 || port.failed_writes > 1) {
    fail("failures told are not the failures that came", 0);
  }
  if (whole_output.compare(0, port.output.size(), port.output) != 0) {
    fail("output is not a start of the output without failures", 0);
  }
  if (!console.failed() && port.output != whole_output) {
    fail("output without a failure differs", 0);
  }
  check_input_left(input, port.rest(), whole, start);
}

}  // namespace
}  // namespace damagecalc

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace damagecalc;
  const FailurePoints failure_points = take_failure_points(data, size);
  const std::string input(reinterpret_cast<const char*>(data), size);

  // A record that is not all zeros shows a failed read that clears a field.
  const Perso start{1, -2, 3, -4, 5, -6, 7, -8, 9, -10};
  Recorder out(input);
  run_whole(out, start);

  if (!out.partial.empty()) {
    fail("unterminated line: " + out.partial, out.lines.size());
  }
  // Every prompt after the first takes at least one byte, an error line and
  // its prompt again at least one more.
  if (out.lines.size() > (3 * size) + 3) {
    fail("too many lines for the input", out.lines.size());
  }
  if (out.lines.empty()) {
    fail("no first prompt", 0);
  }
  check(out.lines, start);
  check_failures(input, out.lines, start, failure_points);
  compare_readers(input);
  return 0;
}
