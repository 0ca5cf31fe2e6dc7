#pragma once

#include "console.h"

// Runs the dialogue on `console` (the program's own unless a test gives
// another) from `step` (1 to 10 ask one question each, 11 writes the report;
// any other step starts at 1) round the cycle 1, 2, ..., 11, 1, ... Sets `p`
// to `perso` and stores each answer in its field of `perso`. A reply that is
// not a number gets a message and the same question again. Returns when the
// input ends, when the player types "quit" or "exit", or "no" or "n" in place
// of the first answer of a cycle, and as soon as the console fails.
void texto(int step, damagecalc::Console& console = damagecalc::standard_console());
