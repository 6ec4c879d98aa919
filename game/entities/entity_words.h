// Guest words, records and routines of the entity state machines: the
// flyers, the player block, the projectile table and the per-kind tables
// that come with the game's data. Words reached through gp (0x8007B888) are
// read and written with their gp offsets.
#pragma once

#include "runtime/cpu/translated_kit.h"

namespace entities {

constexpr u32 kGp = 0x8007B888u;
constexpr s32 gp_off(u32 a) { return (s32)(a - kGp); }
constexpr u32 hi(u32 a) { return (a + 0x8000u) >> 16; }
constexpr s32 lo(u32 a) { return (s32)(s16)(a & 0xFFFFu); }

// Play state.
constexpr u32 kOutcomeTimer = 0x8007BB44u;  // s32: an outcome is pending while above 0

// The player block.
constexpr u32 kPlayerDown = 0x8008B8CEu;      // s16
constexpr u32 kPlayerHitTimer = 0x8008B8D0u;  // s16
constexpr u32 kPlayerEnergy = 0x8008B8CCu;    // s16

// Projectiles: 128 records of 140 bytes.
constexpr u32 kProjectiles = 0x8008C0C0u, kProjectileSize = 140u, kProjectileCount = 128u;
constexpr s32 kPrVelX = 0x00, kPrVelY = 0x02, kPrVelZ = 0x04, kPrPos = 0x08, kPrTarget = 0x10, kPrOrient = 0x18,
              kPrActive = 0x38, kPrAge = 0x3A, kPrLife = 0x3C, kPrKind = 0x40, kPrTrail = 0x42,
              kPrApproachCue = 0x86, kPrCue2 = 0x88;

// Game data tables.
constexpr u32 kKindParams = 0x800721E8u, kSpawnChance = 0x80072248u, kAttackHandlers = 0x8007A8F0u,
              kProjectileSpeedJumps = 0x8007A908u;

// Routines called.
constexpr u32 kLifeLost = 0x8001F9FCu, kVectorAngle = 0x8002E7E8u, kSquareRoot = 0x8002E0A8u,
              kRotationMatrix = 0x8002E558u;

}  // namespace entities
