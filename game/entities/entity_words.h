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

// Play state (s32 words unless marked).
constexpr u32 kOutcomeTimer = 0x8007BB44u;  // an outcome is pending while above 0
constexpr u32 kOutcome = 0x8007BAB0u, kMessageTimer = 0x8007BB34u, kMessageIndex = 0x8007BB00u,
              kMessageColour = 0x8007BAE4u, kStage = 0x8007BA60u, kFrameStep = 0x8007B9FCu,
              kFrameCounter = 0x8007BB20u, kPaused = 0x8007B8F8u, kGameRecord = 0x8007B9A8u,
              kAimSpeed = 0x8007BA8Cu, kBank = 0x8007BB60u, kViewTilt = 0x8007BA80u, kSteerLatch = 0x8007BB78u,
              kModeArmed = 0x8007BB30u, kBombTimer = 0x8007BB18u;
constexpr u32 kDisplayWidth = 0x8007B980u, kDisplayHeight = 0x8007B970u, kProjectionDistance = 0x8007B9C8u,
              kShakeTimer = 0x8007B940u, kFlashTimer = 0x8007B998u;  // s16
constexpr u32 kScreenPoint = 0x80091FF8u;  // projection output: s16 x, s16 y, s32 depth
constexpr s32 kSelectClearEnable = 0xDC;   // word of the game record
constexpr u32 kAttackCooldown = 0x8007BB68u, kAttackCooldownBase = 0x8007BB4Cu, kEnemiesRemaining = 0x8007BAB8u,
              kStageEnemyTotal = 0x8007BA70u, kSpawnTimer = 0x8007BAC4u, kSpawnInterval = 0x8007BAA0u;

// The player block and its fields (s16 unless marked).
constexpr u32 kPlayer = 0x8008B8A0u;
constexpr s32 kPlX = 0x00, kPlY = 0x02, kPlZ = 0x04, kPlAimX = 0x08, kPlAimY = 0x0A, kPlAimZ = 0x0C,
              kPlAimVelX = 0x10, kPlAimVelY = 0x12, kPlDashVel = 0x18, kPlDashTimer = 0x1A,
              kPlAimScreenX = 0x1C, kPlAimScreenY = 0x1E, kPlShotHeat = 0x20, kPlShotCount = 0x22 /* u16 */,
              kPlShotTimer = 0x24, kPlShotCooldown = 0x26, kPlShotSide = 0x28 /* u16 */, kPlDown = 0x2E,
              kPlBombCount = 0x34 /* s32 */, kPlFireMode = 0x3C /* s32 */;
constexpr u32 kPlayerDown = 0x8008B8CEu;      // s16
constexpr u32 kPlayerHitTimer = 0x8008B8D0u;  // s16
constexpr u32 kPlayerEnergy = 0x8008B8CCu;    // s16

// Flyers: eight records of 64 bytes.
constexpr u32 kFlyers = 0x8008BEC0u;
constexpr s32 kFlPosX = 0x00, kFlPosY = 0x02, kFlPosZ = 0x04, kFlRotX = 0x08, kFlRotY = 0x0A, kFlRotZ = 0x0C,
              kFlTargetX = 0x10, kFlTargetY = 0x12, kFlTargetZ = 0x14, kFlAimX = 0x18, kFlAimY = 0x1A,
              kFlAimZ = 0x1C, kFlSpeedZ = 0x20, kFlHitPoints = 0x22, kFlSlotTag = 0x24, kFlHover = 0x26 /* u16 */,
              kFlHitFlash = 0x28, kFlArriving = 0x2A, kFlAttacked = 0x2C, kFlFalling = 0x30, kFlKind = 0x32,
              kFlLife = 0x34, kFlRetarget = 0x36, kFlHold = 0x38, kFlLeaving = 0x3A, kFlBurstLeft = 0x3C,
              kFlBurstDelay = 0x3E;

// Projectiles: 128 records of 140 bytes.
constexpr u32 kProjectiles = 0x8008C0C0u, kProjectileSize = 140u, kProjectileCount = 128u;
constexpr s32 kPrVelX = 0x00, kPrVelY = 0x02, kPrVelZ = 0x04, kPrPos = 0x08, kPrTarget = 0x10, kPrOrient = 0x18,
              kPrActive = 0x38, kPrAge = 0x3A, kPrLife = 0x3C, kPrKind = 0x40, kPrTrail = 0x42,
              kPrApproachCue = 0x86, kPrCue2 = 0x88;

// Game data tables.
constexpr u32 kKindParams = 0x800721E8u, kSpawnChance = 0x80072248u, kAttackHandlers = 0x8007A8F0u,
              kProjectileSpeedJumps = 0x8007A908u;

// Routines called.
constexpr u32 kRandom = 0x8002788Cu, kSine = 0x8002DEA8u, kEffect = 0x800271C4u, kButton = 0x800135FCu,
              kSound = 0x800141B0u, kProject = 0x80024818u, kShotHitTest = 0x8001BF88u,
              kBonusHitTest = 0x8001BC74u, kDamage = 0x8001D0ECu, kSpawnProjectile = 0x8001EC80u;
// The textured quad at the packet pointer: rectangle, four points, texture
// coordinates, and the link into the ordering table.
constexpr u32 kQuadRect = 0x80012498u, kQuadPoints = 0x8001255Cu, kQuadTexture = 0x80012624u,
              kQuadLink = 0x80012794u;
constexpr u32 kLifeLost = 0x8001F9FCu, kVectorAngle = 0x8002E7E8u, kSquareRoot = 0x8002E0A8u,
              kRotationMatrix = 0x8002E558u;

}  // namespace entities
