/*
 * Turns the command line into one request by a single left-to-right scan, and holds the usage text
 * as a constant; neither function writes output or keeps state, so acting on the result is the
 * caller's part.
 */
#include "arguments.h"

#include <string_view>

namespace damagecalc {

Request requested(int argc, const char* const argv[]) {
  // Starts at 1 to pass over the program's name; with no arguments the loop never runs and the
  // dialogue is chosen.
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--") {  // what follows is not an option
      break;
    }
    // Whole arguments are compared, so "--help=x" matches nothing and the scan goes on: "-x
    // --version -h" gives the version, returned before "-h" is reached.
    if (argument == "--help" || argument == "-h") {
      return Request::help;
    }
    if (argument == "--version") {
      return Request::version;
    }
  }
  return Request::dialogue;
}

std::string_view help_text() {
  // Adjacent literals join into one with static storage, so the returned view stays valid; each
  // line needs its own line feed.
  return "Usage: damagecalc [-h | --help | --version]\n"
         "\n"
         "Asks for ten whole numbers, one per question: the character's STR and\n"
         "STAM, the weapon's DAM, the character's tactics, anatomy and\n"
         "lumberjacking, the weapon's damage increase, speed and swing increase,\n"
         "and the opponent's armor. Then tells the final damage of one hit against\n"
         "that opponent and the delay between two swings, and asks again. Answers\n"
         "can be typed ahead on one line or piped in from a file.\n"
         "\n"
         "It ends at the end of input (Ctrl-D; Ctrl-Z then Enter on Windows), on\n"
         "quit or exit at any question, and on no or n where STR is asked: in reply\n"
         "to \"Any more damages you want to see?\" or at the very first question.\n"
         "\n"
         "  -h, --help     show this help and exit\n"
         "      --version  show the version and exit\n"
         "Any other argument is ignored, as is every argument after --.\n"
         "\n"
         "Exit status: 0 when the dialogue ends, 1 when standard input could not\n"
         "be read or standard output could not be written, or they are the same\n"
         "file.\n"
         "\n"
         "Manual: man damagecalc (on Windows, README.txt beside damagecalc.exe).\n";
}

}  // namespace damagecalc
