#pragma once

// How a row of a table of cases is printed.

#include <ostream>
#include <utility>

namespace damagecalc {

// Prints a row of a table of cases by its `name`, so that a failure says
// which row it is. A test file brings it in with `using
// damagecalc::operator<<;` in the anonymous namespace of its rows.
template <typename Row, typename = decltype(std::declval<const Row&>().name)>
std::ostream& operator<<(std::ostream& out, const Row& row) {
  return out << row.name;
}

}  // namespace damagecalc
