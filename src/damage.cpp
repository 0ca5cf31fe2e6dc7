/*
 * Computes damage and swing delay independently from the same values, sending each sum or product
 * that could leave 32 bits through helpers that work in 64 bits and then wrap, so extreme input
 * cannot cause signed overflow.
 */
#include "damage.h"

#include <cstdint>

namespace damagecalc {

namespace {

// Narrows to 32 bits the way two's-complement hardware does, modulo 2^32,
// without relying on implementation-defined or undefined conversions.
constexpr std::int32_t wrap(std::int64_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  if (bits <= INT32_MAX) {
    return static_cast<std::int32_t>(bits);
  }
  // The upper half of the unsigned range stands for negatives: 2147483648 becomes -2147483648.
  return static_cast<std::int32_t>(std::int64_t{bits} - (std::int64_t{1} << 32));
}

constexpr std::int32_t add(std::int32_t a, std::int32_t b) {
  return wrap(std::int64_t{a} + b);
}

constexpr std::int32_t subtract(std::int32_t a, std::int32_t b) {
  return wrap(std::int64_t{a} - b);
}

constexpr std::int32_t multiply(std::int32_t a, std::int32_t b) {
  return wrap(std::int64_t{a} * b);
}

constexpr float min_delay = 1.0F;
constexpr float max_delay = 9.5F;

std::int32_t final_damage(const Perso& values) {
  const std::int32_t tactics_term = (values.tactics / 16) + 1;
  const std::int32_t anatomy_term = (values.anatomy / 2) + 5;
  const std::int32_t lumberjacking_term = values.lumberjacking / 5;
  const std::int32_t strength_term = multiply(values.str, 3) / 10;
  const std::int32_t bonus =
      add(add(add(add(anatomy_term, tactics_term), lumberjacking_term), strength_term),
          values.damage_increase);
  // The product wraps before the division, so the order matters. With dam 15, bonus 112 and armor
  // 40, raw is 1680 / 100 + 15 = 31, and the result is 31 - 1240 / 100 = 19.
  const std::int32_t raw = add(multiply(values.dam, bonus) / 100, values.dam);
  return subtract(raw, multiply(values.armor, raw) / 100);
}

float swing_delay(const Perso& values) {
  const std::int32_t divisor = multiply(add(values.stam, 100), values.speed);
  // The quotient grows without bound as the divisor nears zero, so a zero
  // divisor gets the longest delay.
  if (divisor == 0) {
    return max_delay;
  }
  const std::int32_t whole = 20000 / divisor;
  // Truncating first keeps the delay on a half second: stam 100 and speed 30 give 20000 / 6000 =
  // 3, so 2.5. A negative divisor gives a quotient of zero or less, which ends at min_delay.
  const auto delay = static_cast<float>(whole - 0.5);
  if (delay < min_delay) {
    return min_delay;
  }
  if (delay > max_delay) {
    return max_delay;
  }
  return delay;
}

}  // namespace

Hit calculate(const Perso& values) {
  return {final_damage(values), swing_delay(values)};
}

}  // namespace damagecalc
