#pragma once

#include <cstdint>
#include <string_view>

namespace damagecalc {

// What the command line asks for: the dialogue, or a text in its place.
enum class Request : std::uint8_t { dialogue, help, version };

// The first of "--help", "-h" and "--version" among the arguments before
// any "--" decides; every other argument is ignored.
Request requested(int argc, const char* const argv[]);

// What --help writes: what the program asks and answers, how it ends, its
// exit statuses, and where its manual is.
std::string_view help_text();

}  // namespace damagecalc
