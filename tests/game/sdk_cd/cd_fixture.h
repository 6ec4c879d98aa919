// The CD library's routines on the game harness with scripted controller and
// SPU registers: the library's addresses, the played neighbours (vertical-
// blank count, dispatcher flag, prints) and readers of the register log.
#pragma once

#include <string>
#include <vector>

#include <functional>

#include "harness/game_machine.h"
#include "runtime/cpu/guest_hooks.h"
#include "sdk_start/calls.h"

namespace game_test {

constexpr u32 kSwitch = 0x80030688u, kCmdWait = 0x80030BECu, kDataWait = 0x80030E6Cu, kHub = 0x80031134u;
constexpr u32 kAtten = 0x80031540u, kClear = 0x800315C8u, kVolume = 0x8003169Cu, kReset = 0x8003178Cu;
constexpr u32 kStart = 0x800317D8u, kXferWait = 0x800319B8u, kHandler = 0x80031B2Cu, kHook = 0x8002E968u;
constexpr u32 kVsync = 0x80029018u, kFlag = 0x800293FCu, kPrintf = 0x8002797Cu, kPuts = 0x80029228u;
constexpr u32 kSyncCb = 0x80079818u, kReadyCb = 0x8007981Cu, kDebug = 0x80079820u, kStatus = 0x80079824u,
              kSecond = 0x80079828u, kShell = 0x8007982Cu, kLastPos = 0x80079830u, kLastMode = 0x80079834u,
              kLastCmd = 0x80079835u;
constexpr u32 kSync = 0x80079AF4u, kReady = 0x80079AF5u, kEnd = 0x80079AF6u;
constexpr u32 kSyncRes = 0x8009CDC8u, kReadyRes = 0x8009CDD0u, kEndRes = 0x8009CDD8u;
constexpr u32 kDeadline = 0x8009CDE0u, kPasses = 0x8009CDE4u, kLabel = 0x8009CDE8u;
constexpr u32 kReg0 = 0x1F801800u, kReg1 = 0x1F801801u, kReg2 = 0x1F801802u, kReg3 = 0x1F801803u;

// The vertical-blank count and the dispatcher flag are answered by a hook in
// front of the stepper, without a record (a frozen count makes millions of
// passes); every other call goes on to the stepper.
class CdLib;
inline CdLib* g_cd_lib = nullptr;
inline int (*g_cd_next_hook)(CPUState*, u32) = nullptr;
int cd_time_hook(CPUState* ctx, u32 phys);

class CdLib : public GameMachine {
public:
    u32 vblank = 100;      // what the vertical-blank routine returns
    u32 vblank_step = 0;   // added after every call
    u32 dispatcher = 0;    // what the dispatcher-flag routine returns
    std::function<u32()> vsync_answer, flag_answer;

protected:
    void TearDown() override {
        g_cd_lib = nullptr;
        GameMachine::TearDown();
    }
    void setup_cd() {
        reset_game();
        vblank = 100;
        vblank_step = 0;
        dispatcher = 0;
        vsync_answer = [this] {
            const u32 v = vblank;
            vblank += vblank_step;
            return v;
        };
        flag_answer = [this] { return dispatcher; };
        play(kPrintf, [](GameMachine&) {});
        play(kPuts, [](GameMachine&) {});
        g_cd_lib = this;
        g_cd_next_hook = g_psx_bios_hle_hook;
        g_psx_bios_hle_hook = cd_time_hook;
    }
    // The controller's answer to the switch: flag type, response bytes (the
    // index/status register shows 0x20 once per byte), then nothing pending.
    // index: an answer for a caller's read of the index before the switch
    // (the waits' own service inside the dispatcher), or -1 for none.
    void script_interrupt(u32 type, const std::vector<u8>& response, int index = -1) {
        if (index >= 0) g_mmio.answers[kReg0].push_back((u32)index);
        auto& f = g_mmio.answers[kReg3];
        f.push_back(type);
        f.push_back(type);
        f.push_back(0);
        auto& st = g_mmio.answers[kReg0];
        for (size_t i = 0; i < response.size(); ++i) st.push_back(0x20);
        st.push_back(0);
        for (u8 b : response) g_mmio.answers[kReg1].push_back(b);
    }
    std::vector<IoWrite> cd_writes() const {
        std::vector<IoWrite> w;
        for (const IoWrite& x : g_mmio.writes)
            if (x.address - kReg0 < 4) w.push_back(x);
        return w;
    }
    static std::string writes_text(const std::vector<IoWrite>& w) {
        std::string s;
        char b[32];
        for (const IoWrite& x : w) {
            std::snprintf(b, sizeof b, "%u=%x ", x.address & 3, x.value);
            s += b;
        }
        return s;
    }
    std::vector<GuestCall> calls_to(u32 callee) const {
        std::vector<GuestCall> out;
        for (const GuestCall& c : calls)
            if (c.callee == callee && (out.empty() || !(out.back() == c))) out.push_back(c);
        return out;
    }
    std::string callees() const {
        std::string s;
        char b[16];
        for (size_t i = 0; i < calls.size(); ++i) {
            if (i > 0 && calls[i].callee == calls[i - 1].callee) continue;
            std::snprintf(b, sizeof b, "%x ", calls[i].callee & 0x1FFFFFFFu);
            s += b;
        }
        return s;
    }
    std::string bytes_text(u32 a, u32 n) const {
        std::string s;
        char b[4];
        for (u8 v : bytes_at(a, n)) {
            std::snprintf(b, sizeof b, "%02x", v);
            s += b;
        }
        return s;
    }
};

inline int cd_time_hook(CPUState* ctx, u32 phys) {
    if (g_cd_lib != nullptr && phys == (kVsync & 0x1FFFFFFFu)) {
        ctx->gpr[2] = g_cd_lib->vsync_answer();
        return 1;
    }
    if (g_cd_lib != nullptr && g_cd_lib->flag_answer && phys == (kFlag & 0x1FFFFFFFu)) {
        ctx->gpr[2] = g_cd_lib->flag_answer();
        return 1;
    }
    return g_cd_next_hook ? g_cd_next_hook(ctx, phys) : 0;
}

}  // namespace game_test
