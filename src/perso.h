#pragma once

#include <cstdint>

// The ten whole numbers of one cycle, in the order they are declared; the
// dialogue asks for `swing_increase` before `armor`.
struct Perso {
  std::int32_t str;              // the character's STR
  std::int32_t stam;             // the character's STAM
  std::int32_t dam;              // the weapon's DAM
  std::int32_t tactics;          // the character's tactics, without decimals
  std::int32_t anatomy;          // the character's anatomy, without decimals
  std::int32_t lumberjacking;    // the character's lumberjacking, without decimals
  std::int32_t damage_increase;  // the weapon's damage increase, in per cent
  std::int32_t speed;            // the weapon's speed
  std::int32_t armor;            // the opponent's armor, in per cent
  std::int32_t swing_increase;   // the weapon's swing increase (stored, not used)
};

// One of the ten values, by its place in the record: where an answer goes.
using PersoField = std::int32_t Perso::*;

// The one record of the run: all zeros at start, never reset. Each answer
// changes only its own field, so a field keeps its value across cycles.
extern Perso perso;

// Points at `perso`; the dialogue sets it, the report reads through it.
extern Perso* p;
