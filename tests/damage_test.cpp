// The calculation: damage and delay for tables of values, the 32-bit
// wrapping among them.

#include "damage.h"

#include <cstdint>

#include <gtest/gtest.h>

#include "row_name.h"

namespace damagecalc {
namespace {

using damagecalc::operator<<;

constexpr std::int32_t int_max = INT32_MAX;

// The values of a typical cycle; each case changes a few of them.
constexpr Perso typical{
    /*str=*/100,
    /*stam=*/100,
    /*dam=*/15,
    /*tactics=*/100,
    /*anatomy=*/100,
    /*lumberjacking=*/100,
    /*damage_increase=*/35,
    /*speed=*/50,
    /*armor=*/30,
    /*swing_increase=*/7,
};

struct Case {
  const char* name;
  Perso values;
  std::int32_t damage;
  float swing_delay;
};

Perso with(Perso values, PersoField field, std::int32_t value) {
  values.*field = value;
  return values;
}

Perso with(const Perso& values, PersoField field1, std::int32_t value1, PersoField field2,
           std::int32_t value2) {
  return with(with(values, field1, value1), field2, value2);
}

Perso zeros_and(PersoField field1, std::int32_t value1, PersoField field2 = &Perso::swing_increase,
                std::int32_t value2 = 0) {
  return with(Perso{}, field1, value1, field2, value2);
}

const Case cases[] = {
    // Terms 7, 55, 20, 30; bonus 147; raw 15 + 2205/100 = 37; 37 - 1110/100 = 26.
    // Divisor 10000, whole delay 2.
    {"typical", typical, 26, 1.5F},
    {"whole delay 1 is limited to 1", with(typical, &Perso::speed, 60), 26, 1.0F},
    {"whole delay 3", with(typical, &Perso::speed, 30), 26, 2.5F},
    {"whole delay 10 stays 9.5", with(typical, &Perso::stam, 0, &Perso::speed, 20), 26, 9.5F},
    {"whole delay 20 is limited to 9.5", with(typical, &Perso::stam, 0, &Perso::speed, 10), 26,
     9.5F},
    // Terms 1, 4, 0, -4: each quotient truncates toward zero; bonus 1, raw 10 + 10/100.
    {"negative values truncate toward zero", Perso{-15, 100, 10, -15, -3, -4, 0, 50, 0, 0}, 10,
     1.5F},
    // Bonus 6, raw 0; divisor 100, whole delay 200.
    {"all zero but speed 1", zeros_and(&Perso::speed, 1), 0, 9.5F},
    {"armor 100 takes all", with(typical, &Perso::armor, 100), 0, 1.5F},
    // Damage increase 68 makes the bonus 180 and the raw damage 42.
    {"armor 150 gives negative damage",
     with(typical, &Perso::damage_increase, 68, &Perso::armor, 150), -21, 1.5F},
    {"armor 101 still gives 0", with(typical, &Perso::damage_increase, 68, &Perso::armor, 101), 0,
     1.5F},
    {"negative divisor", with(typical, &Perso::stam, -150, &Perso::speed, 5), 26, 1.0F},
    {"swing increase plays no part", with(typical, &Perso::swing_increase, int_max), 26, 1.5F},
    // Quotients that change with their divisor: 15 / 16 is 0 where 15 / 15 is
    // 1, and 4 / 5 is 0 where 4 / 4 is 1. Terms 1, 5, 0, 0; bonus 6; raw 106.
    {"tactics and lumberjacking quotients", Perso{0, 0, 100, 15, 0, 4, 0, 1, 0, 0}, 106, 9.5F},
    // Divisor 59 * 113 = 6667: 20000 / 6667 is 2, where 20001 / 6667 is 3.
    {"whole delay just short of 3", with(typical, &Perso::stam, -41, &Perso::speed, 113), 26, 1.5F},

    // A zero divisor gives the longest delay.
    {"stam -100", with(typical, &Perso::stam, -100), 26, 9.5F},
    {"speed 0", with(typical, &Perso::speed, 0), 26, 9.5F},
    {"divisor wraps to 0", zeros_and(&Perso::stam, 65436, &Perso::speed, 65536), 0, 9.5F},

    // Wrapping modulo 2^32, worked out by hand.
    // str * 3 = 6442450941 wraps to 2147483645; term 214748364; bonus 214748370;
    // raw 2147483 + 1.
    {"strength product wraps", zeros_and(&Perso::str, int_max, &Perso::dam, 1), 2147484, 9.5F},
    // str * 3 = 3000000000 wraps to -1294967296; term -129496729; bonus -129496723;
    // dam * bonus = -12949672300 wraps to -64770412; raw -647704 + 100.
    {"strength product wraps negative", zeros_and(&Perso::str, 1000000000, &Perso::dam, 100),
     -647604, 9.5F},
    // Bonus 112 + 2147483647 wraps to -2147483537; 15 * bonus wraps to -2147481983;
    // raw -21474819 + 15 = -21474804; 30 * raw = -644244120; -21474804 + 6442441.
    {"bonus wraps", with(typical, &Perso::damage_increase, int_max), -15032363, 1.5F},
    // Bonus 1; raw 21474836 + 2147483647 wraps to -2126008813.
    {"raw damage sum wraps", zeros_and(&Perso::dam, int_max, &Perso::damage_increase, -5),
     -2126008813, 9.5F},
    // Bonus 0, raw 2147483647; -1 * raw / 100 = -21474836; raw + 21474836 wraps.
    {"final difference wraps",
     with(zeros_and(&Perso::dam, int_max, &Perso::damage_increase, -6), &Perso::armor, -1),
     -2126008813, 9.5F},
    // 268436081 * 16 = 2^32 + 10000 wraps to 10000: whole delay 2.
    {"divisor wraps to 10000", zeros_and(&Perso::stam, 268435981, &Perso::speed, 16), 0, 1.5F},
    // 268435706 * 16 = 2^32 + 4000 wraps to 4000: whole delay 5.
    {"divisor wraps to 4000", zeros_and(&Perso::stam, 268435606, &Perso::speed, 16), 0, 4.5F},
    // stam + 100 wraps to -2147483549; 20000 / it truncates to 0.
    {"stam sum wraps", zeros_and(&Perso::stam, int_max, &Perso::speed, 1), 0, 1.0F},
};

class DamageTest : public testing::TestWithParam<Case> {};

TEST_P(DamageTest, ComputesDamageAndDelay) {
  const Case& c = GetParam();
  const Hit hit = calculate(c.values);
  EXPECT_EQ(hit.damage, c.damage);
  EXPECT_EQ(hit.swing_delay, c.swing_delay);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamageTest, testing::ValuesIn(cases));

}  // namespace
}  // namespace damagecalc
