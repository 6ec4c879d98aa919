// The sound library's routines on the game harness: the SPU voice routines
// and the neighbouring services are played (recorded, returning at once) as
// their interfaces state, SPU register reads are scripted and SPU register
// writes read back from the I/O write log.
#pragma once

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "harness/game_machine.h"
#include "sdk_start/calls.h"

namespace game_test {

constexpr u32 kSpu = 0x1F801C00u;
constexpr u32 kPrintfFn = 0x8002797Cu, kIntrStartFn = 0x800292A8u, kDelayFn = 0x800345E0u,
              kBusWriteFn = 0x80034590u, kBusReadFn = 0x800345B8u, kSetDmaRoutineFn = 0x80034648u,
              kAllocInitFn = 0x80034678u, kReverbSwitchFn = 0x80035278u, kReverbAttrFn = 0x80035478u,
              kReverbClearFn = 0x80035F58u, kTransferWaitFn = 0x80036478u, kVoiceAttrFn = 0x800364B8u,
              kKeyFn = 0x80036108u, kEnvelopeFn = 0x80036CB8u, kNoiseModeFn = 0x80034F28u,
              kNoiseGetFn = 0x80035218u, kReverbModeFn = 0x80035EF8u, kReverbGetFn = 0x80035F28u,
              kDeliverEventFn = 0x8002EDF8u, kOpenEventFn = 0x80033AE8u, kEnableEventFn = 0x80033AF8u;

class SoundMachine : public GameMachine {
protected:
    // A fresh machine: every neighbouring routine played as a no-op (v0 0)
    // but those named, the library's address shift 3 as after the SPU
    // initialisation.
    void fresh(std::vector<u32> not_played = {}) {
        reset_game();
        ctx.cop0[PSX_COP0_SR] &= ~1u;
        for (u32 f : {kPrintfFn, kIntrStartFn, kDelayFn, kBusWriteFn, kBusReadFn, kSetDmaRoutineFn, kAllocInitFn,
                      kReverbSwitchFn, kReverbAttrFn, kReverbClearFn, kTransferWaitFn, kVoiceAttrFn, kKeyFn,
                      kEnvelopeFn, kNoiseModeFn, kNoiseGetFn, kReverbModeFn, kReverbGetFn, kDeliverEventFn})
            if (std::find(not_played.begin(), not_played.end(), f) == not_played.end()) play(f, [this](GameMachine&) { ctx.gpr[2] = 0; });
        poke32(0x80079CF8u, 3);
    }

    // SPU register writes (offset from the register block, value), in order.
    std::vector<std::pair<u32, u32>> spu_writes() const {
        std::vector<std::pair<u32, u32>> out;
        for (const IoWrite& w : g_mmio.writes)
            if (w.address - kSpu < 0x400u) out.push_back({w.address - kSpu, w.value});
        return out;
    }
    std::vector<u32> spu_writes_to(u32 offset) const {
        std::vector<u32> out;
        for (const auto& [o, v] : spu_writes())
            if (o == offset) out.push_back(v);
        return out;
    }
    // Writes to the DMA channel 4 registers and the DMA control register.
    std::vector<std::pair<u32, u32>> dma_writes() const {
        std::vector<std::pair<u32, u32>> out;
        for (const IoWrite& w : g_mmio.writes)
            if ((w.address >= 0x1F8010C0u && w.address < 0x1F8010D0u) || w.address == 0x1F8010F0u)
                out.push_back({w.address, w.value});
        return out;
    }
    std::vector<GuestCall> calls_to(u32 callee) const {
        std::vector<GuestCall> out;
        for (const GuestCall& c : calls)
            if (c.callee == callee) out.push_back(c);
        return out;
    }
    // Queues n answers v for a register read (the last stays for later reads).
    void answer(u32 address, u32 v, u32 n = 1) { g_mmio.answers[address] = std::deque<u32>(n, v); }
    size_t answers_left(u32 address) { return g_mmio.answers[address].size(); }

    std::string state_text(u32 lo, u32 hi) const {
        std::ostringstream s;
        s << std::hex << "v0=" << v0() << " sp=" << ctx.gpr[29] << " s0-s7=";
        for (u32 r = 16; r < 24; ++r) s << ctx.gpr[r] << ",";
        s << " calls=" << distinct_calls_text(calls) << " spu=";
        for (const auto& [o, v] : spu_writes()) s << o << ":" << v << " ";
        s << " dma=";
        for (const auto& [a, v] : dma_writes()) s << a << ":" << v << " ";
        s << " mem=";
        for (u32 a = lo; a < hi; a += 4) s << ram32(a) << ",";
        return s.str();
    }
};

}  // namespace game_test
