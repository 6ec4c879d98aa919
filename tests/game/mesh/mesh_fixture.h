// The 3D renderer's routines on the game harness: the GTE usable, helpers for
// the renderer's records (matrices, vectors, face lists, screen vertices) and
// the renderer's guest addresses.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "harness/game_machine.h"
#include "runtime/gte/gte.h"

namespace game_test {

// Holds the guest addresses the mesh tests call or plant data at, and a machine class that writes
// and reads the renderer's records field by field at their guest offsets. The 16- and 32-bit
// accessors pick a path by address, and the record helpers are built on them, so a test need not
// care whether a word lies in RAM or the scratchpad. Records read back are compared as vectors or
// as text, which shows the whole record when a check fails.
constexpr u32 kVertexStage = 0x80021C1Cu, kProject = 0x80021DF8u, kPackets = 0x80021F38u;
constexpr u32 kSceneFront = 0x8002181Cu, kPartFront = 0x80021A80u, kJointFront = 0x80021D48u;
constexpr u32 kRotOnly = 0x80022B34u, kTransform = 0x80022BBCu, kSetTrans = 0x80022C5Cu, kProduct = 0x80022C80u,
              kAngleBytes = 0x80022D74u, kAngles = 0x80022DC0u, kRotation = 0x8002E558u, kPose = 0x80022E00u;
constexpr u32 kLoadJointed = 0x80022794u, kLoadPlain = 0x80022864u, kLoadPart = 0x800228BCu,
              kSetPartTex = 0x80022964u, kSetJointTex = 0x800229A8u, kSetListTex = 0x800229ECu,
              kBankLookup = 0x80022A30u, kLoadBank = 0x80022A54u;
constexpr u32 kLoadJointSlots = 0x8002409Cu, kSlotLookup = 0x80024158u, kLoadDataSlots = 0x8002417Cu,
              kSlotLookup2 = 0x80024210u, kLoadScene = 0x80024234u;
constexpr u32 kSprintf = 0x8002830Cu, kFileLoad = 0x8001034Cu, kLastSize = 0x8007B8D8u;
constexpr u32 kWorld = 0x80093768u, kWorldCount = 0x8007BB88u, kScreen = 0x80091FF8u, kViewPtr = 0x8007BB7Cu;
constexpr u32 kDrawFlags = 0x8008BA70u, kHitList = 0x80090CF8u, kHitCount = 0x8007BAACu;
constexpr u32 kTexPages = 0x8007BBA8u, kTexCluts = 0x80084F90u, kPrefixPtr = 0x8007BB80u, kSuffixPtr = 0x8007BB84u;
constexpr u32 kPacketPtr = 0x1F800098u, kPacketEnd = 0x1F80009Cu, kOtPtr = 0x1F8000B0u, kOtLen = 0x1F8000B4u;

// The guest layout is 32 bytes: nine halfwords at +0, the pad halfword at +18 and three words at
// +20. Elements are fixed point with 4096 as 1.0, so 0x2000 stands for 2.0.
struct Mat {
    s16 m[9];
    s16 pad;
    s32 t[3];
};
inline Mat identity(s32 tx = 0, s32 ty = 0, s32 tz = 0) { return {{4096, 0, 0, 0, 4096, 0, 0, 0, 4096}, 0, {tx, ty, tz}}; }

class MeshMachine : public GameMachine {
protected:
    void SetUp() override {
        GameMachine::SetUp();
        gte_on();
    }
    // Sets bit 30 of the COP0 status register, which makes coprocessor 2 usable.
    void gte_on() { ctx.cop0[12] |= 0x40000000u; }
    // RAM through the machine's own helpers, the scratchpad through the
    // guest accessors.
    static bool scratch(u32 a) { return (a & 0xFFFFFC00u) == 0x1F800000u; }
    // Hides the base class's version so that scratchpad words such as kOtPtr (0x1F8000B0, in the 1
    // KB block at 0x1F800000) go through ctx instead.
    void poke32(u32 a, u32 v) {
        if (scratch(a))
            ctx.write32(a, v);
        else
            GameMachine::poke32(a, v);
    }
    u32 ram32(u32 a) const { return scratch(a) ? ctx.read32(a) : GameMachine::ram32(a); }
    void poke16(u32 a, u32 v) {
        if (scratch(a))
            ctx.write16(a, v & 0xFFFF);
        else
            poke_bytes(a, {(u8)v, (u8)(v >> 8)});
    }
    void poke8(u32 a, u32 v) { poke_bytes(a, {(u8)v}); }
    u32 ram16(u32 a) const { return scratch(a) ? ctx.read16(a) & 0xFFFF : ram8(a) | ram8(a + 1) << 8; }
    // The sign extension matters for coordinates: a stored 0xFFFD reads back as -3.
    s32 s16at(u32 a) const { return (s16)ram16(a); }
    void put_mat(u32 a, const Mat& m) {
        for (int i = 0; i < 9; ++i) poke16(a + 2 * i, (u16)m.m[i]);
        poke16(a + 18, (u16)m.pad);
        for (int i = 0; i < 3; ++i) poke32(a + 20 + 4 * i, (u32)m.t[i]);
    }
    Mat mat_at(u32 a) const {
        Mat m;
        for (int i = 0; i < 9; ++i) m.m[i] = (s16)ram16(a + 2 * i);
        m.pad = (s16)ram16(a + 18);
        for (int i = 0; i < 3; ++i) m.t[i] = (s32)ram32(a + 20 + 4 * i);
        return m;
    }
    void put_vec(u32 a, s32 x, s32 y, s32 z, s32 w) {
        poke16(a, (u16)x), poke16(a + 2, (u16)y), poke16(a + 4, (u16)z), poke16(a + 6, (u16)w);
    }
    std::vector<s32> vec_at(u32 a) const { return {s16at(a), s16at(a + 2), s16at(a + 4), s16at(a + 6)}; }
    // A screen vertex: X, Y and the depth word.
    void put_screen(u32 i, s32 x, s32 y, u32 z) {
        // Entries are 12 bytes apart, so vertex 4 starts at kScreen + 48. Bytes 8 to 11 of the
        // entry are left as they were.
        poke16(kScreen + 12 * i, (u16)x), poke16(kScreen + 12 * i + 2, (u16)y), poke32(kScreen + 12 * i + 4, z);
    }
    // A face: three indices, flags, texture number, three U/V pairs.
    void put_face(u32 a, u32 i0, u32 i1, u32 i2, u32 flags, u32 tex, std::vector<u8> uv) {
        // With six U/V bytes the record fills 16 bytes, so a second face goes at a + 16.
        poke16(a, i0), poke16(a + 2, i1), poke16(a + 4, i2), poke16(a + 6, flags);
        poke8(a + 8, tex), poke8(a + 9, 0);
        put_bytes(a + 10, uv);
    }
    std::string hex_bytes(u32 a, u32 n) const {
        std::ostringstream s;
        s << std::hex;
        // The cast prints a number, not a character; the comma keeps 1,2 apart from 12, as leading
        // zeros are not printed.
        for (u8 b : bytes_at(a, n)) s << (int)b << ",";
        return s.str();
    }
    static std::string mat_text(const Mat& m) {
        std::ostringstream s;
        for (int i = 0; i < 9; ++i) s << m.m[i] << " ";
        s << "pad " << m.pad << " t " << m.t[0] << " " << m.t[1] << " " << m.t[2];
        return s.str();
    }
};

}  // namespace game_test
