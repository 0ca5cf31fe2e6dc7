#include <iostream>
#include <string>

#include "arguments.h"
#include "console.h"
#include "dialogue.h"
#include "version.h"

int main(int argc, char* argv[]) {
  // The console reads and writes the streams' own buffers, so they need no
  // syncing with C's stdio; unsynced, they are file buffers that throw when
  // a read fails, rather than taking a failure for the end of input.
  std::ios::sync_with_stdio(false);
  Console console(*std::cin.rdbuf(), *std::cout.rdbuf(), Console::default_buffer_size,
                  standard_input_line_feeds);
  switch (requested(argc, argv)) {
    case Request::help:
      console.write(help_text());
      break;
    case Request::version:
      console.write(version_text);
      break;
    case Request::dialogue:
      texto(1, console);
      break;
  }
  console.finish();
  for (const std::string& error : console.errors()) {
    std::cerr << "damagecalc: " << error << '\n';
  }
  return console.failed() ? 1 : 0;
}
