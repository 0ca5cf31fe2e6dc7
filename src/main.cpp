#include <iostream>

#include "console.h"
#include "dialogue.h"

int main() {
  // The dialogue flushes its questions itself, just before a read that may
  // wait for the player, so the streams need no syncing with C's stdio, and
  // the output can gather in a large buffer until then.
  std::ios::sync_with_stdio(false);
  const OutputBuffer output(std::cout);
  texto(1);
  return 0;
}
