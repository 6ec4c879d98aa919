// The image, font and still-image uploads on the harness: the slot tables
// and buffers, and the graphics routines they call played with their
// contracts (ids computed as the library computes them, the rectangles and
// data addresses recorded).
#pragma once

#include <string>
#include <vector>

#include "harness/game_machine.h"

namespace game_test {

constexpr u32 kGpImg = 0x8007B888u, kBusy = kGpImg + 0x8C;
constexpr u32 kTexIds = 0x8007BBA8u, kClutIds = 0x80084F90u, kSaved = 0x8007C140u, kWork = 0x800889D0u,
              kAdjust = 0x8007F99Eu;
constexpr u32 kLoadFn = 0x8001034Cu, kAllocFn = 0x8001386Cu, kFreeFn = 0x800139F8u, kSyncFn = 0x8002AC24u,
              kClutFn = 0x8002D8A8u, kImageFn = 0x8002AED0u, kTexIdFn = 0x8002DA88u, kTextureFn = 0x8002D7B8u,
              kTimStartFn = 0x8002DD18u, kTimNextFn = 0x8002DD28u, kVsyncFn = 0x80029018u, kErrTextFn = 0x80015778u;

struct Upload {
    std::string what;       // "clut", "image", "texture"
    u32 x, y, w, h, data;   // rectangle (clut: x, y) and data address
    std::vector<u16> first;  // the first halfwords of the data at the call
};

class ImageMachine : public GameMachine {
protected:
    std::vector<Upload> uploads;
    std::vector<std::vector<u32>> tex_ids;  // (mode, rate, x, y) of each id request
    std::vector<u32> busy_seen;             // the busy flag at each draw synchronisation

    void SetUp() override {
        GameMachine::SetUp();
        fresh();
    }
    void fresh() {
        reset_game();
        uploads.clear();
        tex_ids.clear();
        busy_seen.clear();
        play(kSyncFn, [this](GameMachine&) {
            busy_seen.push_back(ram16(kBusy));
            ctx.gpr[2] = 0;
        });
        play(kClutFn, [this](GameMachine&) {
            const u32 x = ctx.gpr[5], y = ctx.gpr[6];
            uploads.push_back({"clut", x, y, 256, 1, ctx.gpr[4], halves(ctx.gpr[4], 256)});
            ctx.gpr[2] = ((y << 6) | ((x >> 4) & 0x3F)) & 0xFFFF;
        });
        play(kImageFn, [this](GameMachine&) {
            const u32 r = ctx.gpr[4];
            uploads.push_back({"image", ram16(r), ram16(r + 2), ram16(r + 4), ram16(r + 6), ctx.gpr[5],
                               halves(ctx.gpr[5], 4)});
            ctx.gpr[2] = 0;
        });
        play(kTexIdFn, [this](GameMachine&) {
            const u32 m = ctx.gpr[4], rate = ctx.gpr[5], x = ctx.gpr[6], y = ctx.gpr[7];
            tex_ids.push_back({m, rate, x, y});
            ctx.gpr[2] = tex_id(m, rate, x, y);
        });
        play(kTextureFn, [this](GameMachine&) {
            const u32 sp = ctx.gpr[29], m = ctx.gpr[5], x = ctx.gpr[7], y = ram32(sp + 16), w = ram32(sp + 20),
                      h = ram32(sp + 24);
            uploads.push_back({"texture", x, y, m == 0 ? w / 4 : m == 1 ? w / 2 : w, h, ctx.gpr[4],
                               halves(ctx.gpr[4], 4)});
            tex_ids.push_back({m, ctx.gpr[6], x, y});
            ctx.gpr[2] = tex_id(m, ctx.gpr[6], x, y);
        });
    }
    static u32 tex_id(u32 m, u32 rate, u32 x, u32 y) {
        return ((m & 3) << 7) | ((rate & 3) << 5) | ((y & 0x100) >> 4) | ((x & 0x3FF) >> 6) | ((y & 0x200) << 2);
    }
    u32 call_at(u32 entry, std::vector<u32> args = {}, std::vector<u32> stack = {}) {
        ctx.gpr[28] = kGpImg;
        return run(entry, std::move(args), std::move(stack));
    }
    u32 ram16(u32 a) const { return ram8(a) | ram8(a + 1) << 8; }
    void poke16(u32 a, u32 v) { poke_bytes(a, {(u8)v, (u8)(v >> 8)}); }
    std::vector<u16> halves(u32 a, u32 n) const {
        std::vector<u16> out;
        for (u32 i = 0; i < n; ++i) out.push_back((u16)ram16(a + 2 * i));
        return out;
    }
    void poke_halves(u32 a, const std::vector<u16>& v) {
        for (size_t i = 0; i < v.size(); ++i) poke16(a + 2 * (u32)i, v[i]);
    }
    std::vector<GuestCall> calls_to(u32 callee) const {
        std::vector<GuestCall> out;
        for (const GuestCall& c : calls)
            if (c.callee == callee) out.push_back(c);
        return out;
    }
};

}  // namespace game_test
