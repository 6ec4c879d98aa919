// Guest words and routines of the top-level loop's per-frame and load
// routines. Words reached through gp (0x8007B888) are read and written with
// their gp offsets.
#pragma once

#include "game/mesh/mesh_records.h"

namespace psx_kit {

constexpr u32 kLpGp = 0x8007B888u;
constexpr s32 gp_off(u32 a) { return (s32)(a - kLpGp); }

constexpr u32 kLpLoadFlag = 0x8007B8BCu, kLpLoadTarget = 0x8007B8C0u, kLpOtLength = 0x8007B920u,
              kLpScreenH = 0x8007B970u, kLpScreenW = 0x8007B980u, kLpGameState = 0x8007B9A8u,
              kLpProjection = 0x8007B9C8u, kLpStage = 0x8007BA60u, kLpFrontData = 0x8007BA98u,
              kLpBoxCount = 0x8007BAACu, kLpTexPart = 0x8007BAB4u, kLpModelSet = 0x8007BAE0u,
              kLpHold = 0x8007BAFCu, kLpPart6 = 0x8007BB04u, kLpFrame = 0x8007BB20u, kLpMesh = 0x8007BB38u,
              kLpEffect1 = 0x8007BB8Cu, kLpEffect2 = 0x8007BB94u, kLpEffect3 = 0x8007BB98u;
constexpr u32 kLpEntities = 0x8008BEC0u, kLpNameBuf = 0x8008B9E8u, kLpStageWords = 0x80072398u,
              kLpFixedMatrix = 0x80090758u, kLpModelSetAt = 0x8003A8D8u;
// The stage word table: 21 words, up to the name entry's alphabet at
// 0x800723EC.
constexpr s32 kLpStageCount = 21;
// Texts of the executable: the stage text, the mesh's base name, the image
// names of textures 2, 3, 4 and 1, the front-end data file, the model set's
// base name and the texture-7 image.
constexpr u32 kLpFmtStage = 0x8007A824u, kLpFmtMesh = 0x8007A830u, kLpFmtTex2 = 0x8007A83Cu,
              kLpFmtTex3 = 0x8007A850u, kLpFmtTex4 = 0x8007A864u, kLpFmtTex1 = 0x8007A878u,
              kLpFmtFront = 0x8007A88Cu, kLpModelBase = 0x8007A8A0u, kLpFmtTex7 = 0x8007A8A8u;

constexpr u32 kLpFnPartLookup = 0x80022A30u, kLpFnPartDraw = 0x80021A80u, kLpFnViewVector = 0x80024764u,
              kLpFnRand = 0x8002788Cu, kLpFnEffect = 0x800271C4u, kLpFnSetTex = 0x80022964u,
              kLpFnLoadSet = 0x80022A54u, kLpFnUpload = 0x80014FF4u, kLpFnLoadMesh = 0x80024234u,
              kLpFnPlace = 0x800242F0u, kLpFnQuadXY = 0x80012498u, kLpFnQuadUV = 0x80012624u,
              kLpFnQuadEnd = 0x80012794u;

}  // namespace psx_kit
