// Runs the fuzz target once on each file of the folders and files named, as
// the fuzzer replays its corpus, for builds without the fuzzer: every build
// checks the dialogue on every input the corpus holds. The target aborts on
// the first input that breaks a rule; two files of the same bytes fail too,
// as the second would replay nothing new.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>

#ifdef _MSC_VER
#include <crtdbg.h>
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// A debug build of Visual Studio's C runtime asks in a window what to do
// with an abort() or a failed assert, and waits for a click that no test
// run gives. Here the runtime's reports go to standard error instead, an
// abort() adds nothing to what the target wrote there before it, and the
// program ends at once. GoogleTest does the same for the unit tests.
void report_aborts_on_standard_error() {
#ifdef _MSC_VER
  _set_abort_behavior(0, _WRITE_ABORT_MSG | _CALL_REPORTFAULT);
  (void)_CrtSetReportMode(_CRT_ASSERT, _CRTDBG_MODE_FILE);
  (void)_CrtSetReportFile(_CRT_ASSERT, _CRTDBG_FILE_STDERR);
  (void)_CrtSetReportMode(_CRT_ERROR, _CRTDBG_MODE_FILE);
  (void)_CrtSetReportFile(_CRT_ERROR, _CRTDBG_FILE_STDERR);
#endif
}

// The files replayed so far, by their bytes.
using Replayed = std::map<std::string, std::filesystem::path>;

void replay(const std::filesystem::path& file, Replayed& replayed) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) {
    std::cerr << "cannot read " << file << '\n';
    std::exit(1);
  }
  const auto [earlier, is_new] = replayed.emplace(bytes, file);
  if (!is_new) {
    std::cerr << file << " holds the same bytes as " << earlier->second << '\n';
    std::exit(1);
  }
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

int main(int argc, char* argv[]) {
  report_aborts_on_standard_error();
  Replayed replayed;
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path path(argv[i]);
    if (!std::filesystem::is_directory(path)) {
      replay(path, replayed);
      continue;
    }
    for (const auto& entry : std::filesystem::directory_iterator(path)) {
      replay(entry.path(), replayed);
    }
  }
  std::cout << replayed.size() << " inputs replayed\n";
  return replayed.empty() ? 1 : 0;
}
