// The projectile spawner on the harness over the stand-in disc's speed jump
// table, with the real angle, square-root and rotation-matrix routines:
// orientation and velocity cases, life by kind, the copied points and trail,
// the record search, the untouched fields, both carriages from every resume
// point, and the routine left at every block end and resumed. Also the
// stand-in disc's per-kind tables.
#include <set>
#include <sstream>

#include "harness/game_machine.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/gte/gte.h"

extern "C" void func_8001EC80(CPUState* ctx);
extern "C" void psx_alias_body_8001EC80(CPUState* ctx, u32 entry);

namespace game_test {
namespace {

constexpr u32 kSpawn = 0x8001EC80u, kAngle = 0x8002E7E8u, kSqrt = 0x8002E0A8u, kMatrix = 0x8002E558u;
constexpr u32 kRecords = 0x8008C0C0u, kSize = 140u;
constexpr u32 kFrom = 0x80100001u, kTo = 0x80100021u;  // odd: the copies take any alignment
constexpr u32 kFrame = 0x801FFF00u - 0x38u;

struct Vec {
    s16 x, y, z, w;
};

class ProjectileSpawner : public GameMachine {
protected:
    void SetUp() override {
        GameMachine::SetUp();
        prepare();
    }
    void poke16(u32 a, u32 v) { poke_bytes(a, {(u8)v, (u8)(v >> 8)}); }
    s32 half(u32 a) const { return (s16)(u16)(ram8(a) | ram8(a + 1) << 8); }
    void put_vec(u32 a, Vec v) {
        poke16(a, (u16)v.x), poke16(a + 2, (u16)v.y), poke16(a + 4, (u16)v.z), poke16(a + 6, (u16)v.w);
    }
    static u32 rec(u32 i) { return kRecords + kSize * i; }
    // Fresh machine; every record filled with 0xAB (their previous use), the
    // first `busy` records active; s0-s6 with recognisable values.
    void prepare(u32 busy = 0) {
        reset_game();
        ctx.gpr[28] = 0x8007B888u;
        ctx.cop0[12] |= 0x40000000u;  // the GTE usable
        for (u32 i = 0; i < 128; ++i) {
            put_bytes(rec(i), std::vector<u8>(kSize, 0xAB));
            poke16(rec(i) + 0x38, i < busy ? 1 : 0);
        }
        for (u32 r = 16; r <= 22; ++r) ctx.gpr[r] = 0x5000u + r;
        let_run(kAngle);
        let_run(kSqrt);
        let_run(kMatrix);
    }
    u32 spawn(Vec from, Vec to, s32 kind) {
        put_vec(kFrom, from);
        put_vec(kTo, to);
        return run(kSpawn, {kFrom, kTo, (u32)kind});
    }
    std::string state(u32 r) const {
        std::ostringstream s;
        s << std::hex << "v0=" << ctx.gpr[2] << " sp=" << ctx.gpr[29];
        for (u32 i = 16; i <= 22; ++i) s << " s" << i - 16 << "=" << ctx.gpr[i];
        s << " rec=";
        for (u8 b : bytes_at(r, kSize)) s << (int)b << ",";
        s << " angles=" << half(kFrame + 0x10) << "," << half(kFrame + 0x12) << "," << half(kFrame + 0x14);
        return s.str();
    }
};

TEST_F(ProjectileSpawner, StandinKindTables) {
    // Kind rows: hit points, retarget time, a non-zero glide divisor, attack chance; distinct per kind.
    std::set<std::vector<u8>> rows;
    for (u32 k = 0; k < 6; ++k) {
        const u32 row = 0x800721E8u + 16 * k;
        EXPECT_GT((s32)ram32(row), 0) << "hit points of kind " << k;
        EXPECT_GT((s32)ram32(row + 4), 0) << "retarget time of kind " << k;
        EXPECT_NE(ram32(row + 8), 0u) << "glide divisor of kind " << k;
        EXPECT_LE(ram32(row + 12), 256u) << "attack chance of kind " << k;
        rows.insert(bytes_at(row, 16));
    }
    EXPECT_EQ(rows.size(), 6u);
    for (u32 s = 0; s < 14; ++s)
        for (u32 k = 0; k < 6; ++k) EXPECT_LE(ram32(0x80072248u + 4 * (6 * s + k)), 256u) << s << "," << k;
    // Six handler words over the five attack handlers, two kinds sharing one.
    const std::set<u32> handlers = {0x8001CB48u, 0x8001CB8Cu, 0x8001CC24u, 0x8001CD50u, 0x8001CD60u};
    std::set<u32> named;
    for (u32 k = 0; k < 6; ++k) {
        EXPECT_TRUE(handlers.count(ram32(0x8007A8F0u + 4 * k))) << "attack handler of kind " << k;
        named.insert(ram32(0x8007A8F0u + 4 * k));
    }
    EXPECT_EQ(named, handlers);
    // Six speed words over the four speed entries.
    const std::set<u32> speeds = {0x8001EE24u, 0x8001EE2Cu, 0x8001EE34u, 0x8001EE3Cu};
    named.clear();
    for (u32 k = 0; k < 6; ++k) named.insert(ram32(0x8007A908u + 4 * k));
    EXPECT_EQ(named, speeds);
    EXPECT_EQ(ram32(0x8007A908u), 0x8001EE2Cu) << "kind 0 flies at 80";
}

TEST_F(ProjectileSpawner, OrientationVelocityAndLife) {
    struct Case {
        const char* what;
        Vec from, to;
        s32 kind;
        s32 vx, vy, vz, life;
        s32 slope, heading;
    };
    // Speeds by the stand-in table: kinds 0-5 fly at 80, 50, 100, 150, 100, 150.
    const Case cases[] = {
        {"along x, kind 0", {0, 0, 0, 0}, {100, 0, 0, 0}, 0, 80, 0, 0, 400, 0, 0},
        {"along z, kind 1", {0, 0, 0, 0}, {0, 0, 100, 0}, 1, 0, 0, 50, 400, 0, -1024},
        {"slope without heading, kind 2", {0, 0, 0, 0}, {64, -64, 0, 0}, 2, 100, 0, 0, 400, -512, 0},
        {"equal points, kind 3", {7, 8, 9, 0}, {7, 8, 9, 0}, 3, 150, 0, 0, 150, 0, 0},
        {"back along x, kind 4", {100, 0, 0, 0}, {0, 0, 0, 0}, 4, -100, 0, 0, 150, 0, -2048},
        {"along -z, kind 5", {0, 0, 500, 0}, {0, 0, 0, 0}, 5, 0, 0, -150, 150, 0, 1024},
    };
    for (const Case& c : cases) {
        prepare();
        const u32 r = spawn(c.from, c.to, c.kind);
        ASSERT_EQ(r, rec(0)) << c.what;
        EXPECT_EQ(half(r + 0x00), c.vx) << c.what;
        EXPECT_EQ(half(r + 0x02), c.vy) << c.what;
        EXPECT_EQ(half(r + 0x04), c.vz) << c.what;
        EXPECT_EQ(half(r + 0x3C), c.life) << c.what;
        EXPECT_EQ(half(r + 0x38), 1) << c.what;
        EXPECT_EQ(half(r + 0x3A), 0) << c.what;
        EXPECT_EQ(half(r + 0x40), c.kind) << c.what;
        EXPECT_EQ(half(r + 0x86), 0) << c.what;
        EXPECT_EQ(half(r + 0x88), 0) << c.what;
        EXPECT_EQ(half(kFrame + 0x10), c.slope) << c.what;
        EXPECT_EQ(half(kFrame + 0x12), c.heading) << c.what;
        EXPECT_EQ(half(kFrame + 0x14), 0) << c.what;
        for (u32 r2 = 16; r2 <= 22; ++r2) EXPECT_EQ(ctx.gpr[r2], 0x5000u + r2) << c.what << ": s" << r2 - 16;
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u) << c.what;
    }
    // Along x the matrix is the identity.
    prepare();
    spawn({0, 0, 0, 0}, {100, 0, 0, 0}, 0);
    const s32 identity[9] = {4096, 0, 0, 0, 4096, 0, 0, 0, 4096};
    for (u32 i = 0; i < 9; ++i) EXPECT_EQ(half(rec(0) + 0x18 + 2 * i), identity[i]) << "orient " << i;
    // The GTE keeps the new record's matrix after the return.
    prepare();
    spawn({0, 0, 0, 0}, {0, 0, 100, 0}, 1);
    for (u32 w = 0; w < 4; ++w) EXPECT_EQ(gte_read_ctrl(&ctx, w), ram32(rec(0) + 0x18 + 4 * w)) << "RT word " << w;
    EXPECT_EQ((s32)gte_read_ctrl(&ctx, 4), half(rec(0) + 0x28)) << "RT33";
    EXPECT_NE(ram32(rec(0) + 0x18), 0x1000u) << "turned about y";
}

TEST_F(ProjectileSpawner, CallsInOrder) {
    spawn({10, 20, 30, 0}, {13, 32, 34, 0}, 0);  // dx 3, dy 12, dz 4: h 5
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].callee, kAngle);
    EXPECT_EQ(calls[0].a[0], 4u);  // dz
    EXPECT_EQ(calls[0].a[1], 3u);  // dx
    EXPECT_EQ(calls[1].callee, kSqrt);
    EXPECT_EQ(calls[1].a[0], 25u);
    EXPECT_EQ(calls[2].callee, kAngle);
    EXPECT_EQ(calls[2].a[0], 12u);  // dy
    EXPECT_EQ(calls[2].a[1], 5u);   // h
    EXPECT_EQ(calls[3].callee, kMatrix);
    EXPECT_EQ(calls[3].a[0], kFrame + 0x10);
    EXPECT_EQ(calls[3].a[1], rec(0) + 0x18);
}

TEST_F(ProjectileSpawner, CopiesAndUntouchedFields) {
    const Vec from{-300, 1234, 32767, -7}, to{5, -6, 7, 0x1234};
    spawn(from, to, 2);
    const u32 r = rec(0);
    EXPECT_EQ(bytes_at(r + 0x08, 8), bytes_at(kFrom, 8));
    EXPECT_EQ(bytes_at(r + 0x10, 8), bytes_at(kTo, 8));
    for (u32 e = 0; e < 8; ++e) EXPECT_EQ(bytes_at(r + 0x42 + 8 * e, 8), bytes_at(kFrom, 8)) << "trail " << e;
    // The matrix padding and translation, the halfwords at 0x06, 0x3E and
    // 0x82-0x85 and 0x8A keep the record's previous use.
    for (auto [off, n] : {std::pair<u32, u32>{0x06, 2}, {0x2A, 14}, {0x3E, 2}, {0x82, 4}, {0x8A, 2}})
        EXPECT_EQ(bytes_at(r + off, n), std::vector<u8>(n, 0xAB)) << "offset " << off;
    std::vector<u8> free_record(kSize, 0xAB);
    free_record[0x38] = free_record[0x39] = 0;
    EXPECT_EQ(bytes_at(rec(1), kSize), free_record) << "the next record";
}

TEST_F(ProjectileSpawner, KindsOutsideTheTable) {
    // No life and no table speed: the caller's s5 is the speed.
    for (s32 kind : {6, -1, 100}) {
        prepare();
        ctx.gpr[21] = 33;
        const u32 r = spawn({0, 0, 0, 0}, {100, 0, 0, 0}, kind);
        EXPECT_EQ(r, rec(0)) << kind;
        EXPECT_EQ(half(r + 0x00), 33) << kind;
        EXPECT_EQ(half(r + 0x3C), (s16)0xABAB) << kind << ": life not written";
        EXPECT_EQ(half(r + 0x40), (s16)kind) << kind;
        EXPECT_EQ(ctx.gpr[21], 33u) << kind;
    }
}

TEST_F(ProjectileSpawner, RecordSearch) {
    // Records 0-126 busy: 127 is claimed.
    prepare(127);
    EXPECT_EQ(spawn({0, 0, 0, 0}, {1, 0, 0, 0}, 0), rec(127));
    EXPECT_EQ(half(rec(127) + 0x38), 1);
    // A freed record is claimed before higher ones.
    prepare(5);
    poke16(rec(2) + 0x38, 0);
    EXPECT_EQ(spawn({0, 0, 0, 0}, {1, 0, 0, 0}, 0), rec(2));
    // All 128 busy: 0, nothing written, nothing called.
    prepare(128);
    const std::vector<u8> before = bytes_at(kRecords, 128 * kSize);
    EXPECT_EQ(spawn({0, 0, 0, 0}, {1, 0, 0, 0}, 0), 0u);
    EXPECT_EQ(bytes_at(kRecords, 128 * kSize), before);
    EXPECT_TRUE(calls.empty());
    for (u32 r = 16; r <= 22; ++r) EXPECT_EQ(ctx.gpr[r], 0x5000u + r);
    EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
}

TEST_F(ProjectileSpawner, BothCarriagesFromEveryResumePoint) {
    // The state at each resume point of the tail; the piece and the body run
    // from it must leave the same guest state.
    const u32 labels[] = {0x8001ED64u, 0x8001ED78u, 0x8001ED88u, 0x8001ED8Cu, 0x8001EDDCu, 0x8001EE08u,
                          0x8001EE10u, 0x8001EE40u, 0x8001EEC4u, 0x8001EEC8u};
    auto from_label = [&](u32 label, bool body) {
        prepare();
        put_vec(kFrom, {1, 2, 3, 4});
        put_vec(kTo, {100, 2, 3, 4});
        put_bytes(rec(3) + 0x18, {0, 0x10, 0, 0, 0, 0, 0, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x10, 0, 0});
        ctx.gpr[29] = kFrame;
        poke32(kFrame + 0x34, 0);  // saved ra: the run ends at the return
        for (u32 r = 16; r <= 22; ++r) poke32(kFrame + 0x18 + 4 * (r - 16), 0x7000u + r);
        ctx.gpr[17] = kFrom, ctx.gpr[19] = kTo, ctx.gpr[20] = 2, ctx.gpr[18] = rec(3);
        ctx.gpr[16] = rec(3) + 0x18, ctx.gpr[21] = 66, ctx.gpr[22] = 0x8007A908u;
        ctx.gpr[2] = label == 0x8001EE10u ? 8 : 1, ctx.gpr[3] = 0, ctx.gpr[4] = rec(3) + 0x42, ctx.gpr[5] = rec(3) + 0x82;
        ctx.pc = label;
        if (body)
            psx_alias_body_8001EC80(&ctx, 0);
        else
            func_8001EC80(&ctx);
        if (ctx.pc != 0) {  // the table jump: on through the dispatcher
            const u32 ra = ctx.gpr[31];
            psx_scheduler_run(&ctx);
            ctx.gpr[31] = ra;
        }
        return state(rec(3));
    };
    for (u32 label : labels) {
        const std::string piece = from_label(label, false), body = from_label(label, true);
        EXPECT_EQ(body, piece) << std::hex << label;
        EXPECT_NE(piece.find("sp=801fff00"), std::string::npos) << std::hex << label << ": " << piece;
    }
}

TEST_F(ProjectileSpawner, ResumedAtEveryBlockEnd) {
    struct Case {
        u32 busy;
        Vec from, to;
        s32 kind;
    };
    const Case cases[] = {
        {0, {0, 0, 0, 0}, {100, 0, 0, 0}, 0}, {3, {10, 20, 30, 1}, {-400, 90, 700, 2}, 1},
        {0, {5, 5, 5, 5}, {5, 5, 5, 5}, 3},   {1, {0, 0, 0, 0}, {0, -100, 100, 0}, 5},
        {0, {0, 0, 0, 0}, {100, 0, 0, 0}, 7}, {128, {0, 0, 0, 0}, {1, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        const u32 n = every_block_end(
            "spawn of kind " + std::to_string(c.kind), [&] { prepare(c.busy); ctx.gpr[21] = 44; },
            [&] { spawn(c.from, c.to, c.kind); }, [&] { return state(rec(c.busy < 128 ? c.busy : 0)); });
        EXPECT_GE(n, 3u);
    }
}

}  // namespace
}  // namespace game_test
