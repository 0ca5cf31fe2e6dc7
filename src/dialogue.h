#pragma once

// Runs the dialogue on std::cin and std::cout from `step` (1 to 10 ask one
// question each, 11 writes the report) round the cycle 1, 2, ..., 11, 1, ...
// Sets `p` to `perso` and stores each answer in its field of `perso`. A
// reply that is not a number gets a message and the same question again.
// Returns when the input ends or the player types "quit" or "exit", or "no"
// or "n" in place of the first answer of a cycle. `step` must be from 1 to 11.
void texto(int step);
