#include <iostream>
#include <string>

#include "console.h"
#include "dialogue.h"

int main() {
  // The console reads and writes the streams' own buffers, so they need no
  // syncing with C's stdio; unsynced, they are file buffers that throw when
  // a read fails, rather than taking a failure for the end of input.
  std::ios::sync_with_stdio(false);
  Console console(*std::cin.rdbuf(), *std::cout.rdbuf(), Console::default_buffer_size,
                  standard_input_line_feeds);
  texto(1, console);
  console.finish();
  for (const std::string& error : console.errors()) {
    std::cerr << "damagecalc: " << error << '\n';
  }
  return console.failed() ? 1 : 0;
}
