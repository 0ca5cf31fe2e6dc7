// Nanoseconds per damage-and-delay computation, over varied values so that
// neither the compiler nor the branch predictor sees one case only.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include <benchmark/benchmark.h>

#include "damage.h"
#include "perso.h"

namespace damagecalc {
namespace {

std::array<Perso, 1024> varied_values() {
  std::array<Perso, 1024> all{};
  std::uint32_t state = 12345;
  const auto next = [&state](std::int32_t low, std::int32_t high) {
    state = (state * 1103515245U) + 12345U;
    return low +
           static_cast<std::int32_t>((state >> 8) % static_cast<std::uint32_t>(high - low + 1));
  };
  std::generate(all.begin(), all.end(), [&next] {
    return Perso{next(0, 150), next(0, 150), next(1, 60),  next(0, 120), next(0, 120),
                 next(0, 120), next(0, 100), next(20, 60), next(0, 80),  next(0, 50)};
  });
  return all;
}

void calculate_hit(benchmark::State& state) {
  const std::array<Perso, 1024> all = varied_values();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(calculate(all[i++ % all.size()]));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(calculate_hit);

}  // namespace
}  // namespace damagecalc

BENCHMARK_MAIN();
