#include "arguments.h"
#include "console.h"
#include "dialogue.h"
#include "port.h"
#include "version.h"

namespace {

// In static storage: its buffers take no stack and no allocation.
damagecalc::Console console(damagecalc::standard_port());

}  // namespace

int main(int argc, char* argv[]) {
  using namespace damagecalc;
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
      texto(1, console);
      break;
  }
  return console.finish() ? 0 : 1;
}
