#pragma once

#include <sys/stat.h>

namespace damagecalc {

// True when standard input and output, as fstat() describes them, are one
// regular file or one FIFO (or the two ends of one pipe): the program would
// read back what it writes. A terminal or a socket on both sides is the
// usual interactive case and is not.
bool same_file(const struct stat& input, const struct stat& output);

}  // namespace damagecalc
