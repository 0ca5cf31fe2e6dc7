#include "arguments.h"
#include "console.h"
#include "dialogue.h"
#include "port.h"
#include "version.h"

int main(int argc, char* argv[]) {
  using namespace damagecalc;
  Console& console = standard_console();
  Port& port = standard_port();
  switch (requested(argc, argv)) {
    case Request::help:
      console.write(help_text());
      break;
    case Request::version:
      console.write(version_text);
      break;
    case Request::dialogue:
      // It would answer its own output, without end.
      if (port.input_is_output()) {
        port.write_error("damagecalc: input file is output file\n");
        return 1;
      }
      texto(1);
      // Nothing more is read once the dialogue ends: a character read here
      // would be taken from what is left for the next reader of the input,
      // and at a terminal the program would wait for a key.
      break;
  }
  return console.finish() ? 0 : 1;
}
