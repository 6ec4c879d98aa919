// The machine core reaches the real serial port, CD-ROM drive, SPU and GPU
// through its device ports (trace/device_port.h), which the devices' and the
// GPU's fillings fill before main: guest code run by the interpreter, a DMA
// linked-list walk, a drive's command interrupt and a VBlank.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "../runtime/interp/mips_asm.h"
#include "devices/cdrom/cdrom.h"
#include "devices/sio/sio.h"
#include "devices/spu/spu.h"
#include "gpu/gpu_display.h"
#include "gpu/gpu_state.h"
#include "guest_machine.h"
#include "runtime/cpu/cycles.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/irq/interrupts.h"
#include "runtime/memory/memory.h"
#include "trace/device_port.h"

namespace {

using namespace mips;

constexpr u32 sh(u32 rt, u32 base, s32 off) { return i_type(0x29, base, rt, (u32)off); }
constexpr u32 sb(u32 rt, u32 base, s32 off) { return i_type(0x28, base, rt, (u32)off); }
constexpr u32 lhu(u32 rt, u32 base, s32 off) { return i_type(0x25, base, rt, (u32)off); }
constexpr u32 lbu(u32 rt, u32 base, s32 off) { return i_type(0x24, base, rt, (u32)off); }

template <typename T>
bool every_entry_filled(const T& table) {
    void* entries[sizeof table / sizeof(void*)];
    static_assert(sizeof entries == sizeof table, "a port holds function pointers only");
    std::memcpy(entries, &table, sizeof table);
    for (void* e : entries)
        if (!e) return false;
    return true;
}

class DevicePortsFilled : public guest_machine::GuestMachine {
protected:
    void SetUp() override {
        reset();
        gpu_init();
    }
    // Runs the words placed at 0x80010000 until they return to 0.
    void run_code(const std::vector<u32>& words) {
        poke_words(0x80010000u, words);
        ctx.gpr[29] = 0x801FFF00u;
        ctx.gpr[31] = 0;
        ctx.pc = 0x80010000u;
        psx_scheduler_run(&ctx);
    }
};

TEST_F(DevicePortsFilled, TheFillingsFillEveryEntryWithTheDevicesOwnCalls) {
    EXPECT_TRUE(every_entry_filled(g_device_port));
    EXPECT_TRUE(every_entry_filled(g_gpu_core_port));
    EXPECT_EQ(g_device_port.sio_read, &sio_read);
    EXPECT_EQ(g_device_port.cdrom_advance, &cdrom_advance);
    EXPECT_EQ(g_device_port.spu_dma_write, &spu_dma_write);
    EXPECT_EQ(g_gpu_core_port.write_gp0, &gpu_write_gp0);
    EXPECT_EQ(g_gpu_core_port.vblank_tick, &gpu_vblank_tick);
}

TEST_F(DevicePortsFilled, GuestLoadsAndStoresReachTheRealDevices) {
    run_code({
        lui(T0, 0x1F80),
        sw(ZERO, T0, 0x1814),  // GP1 reset
        lui(T1, 0xE100),
        ori(T1, T1, 5),
        sw(T1, T0, 0x1810),    // GP0 draw mode: texture page x base 5
        lw(V0, T0, 0x1814),    // GPUSTAT
        ori(T2, ZERO, 0xC000),
        sh(T2, T0, 0x1DAA),    // SPU control: enable, unmute
        lhu(V1, T0, 0x1DAA),
        lhu(A0, T0, 0x1044),   // serial port status
        ori(T3, ZERO, 1),
        sb(T3, T0, 0x1800),    // CD-ROM index register
        lbu(A1, T0, 0x1800),
        jr(RA),
        nop(),
    });
    EXPECT_EQ(ctx.gpr[V0] & 0xFu, 5u);
    EXPECT_EQ(ctx.gpr[V0] & 0x7FFFFFFFu, gpu_read_gpustat() & 0x7FFFFFFFu);
    EXPECT_EQ(ctx.gpr[V1], 0xC000u);
    EXPECT_EQ(ctx.gpr[V1], spu_read(0x1F801DAAu));
    EXPECT_EQ(ctx.gpr[A0] & 0x5u, 0x5u);  // transmit ready after reset
    EXPECT_EQ(ctx.gpr[A0], sio_read(0x1F801044u) & 0xFFFFu);
    EXPECT_EQ(ctx.gpr[A1] & 0x3u, 1u);
}

TEST_F(DevicePortsFilled, ALinkedListWalkFeedsTheRealGpu) {
    psx_write_word(0x1F801814u, 0);  // GP1 reset
    const u32 nodes[4] = {0x01002000u, 0xE1000009u, 0x00FFFFFFu, 0};  // one draw-mode word, then the end
    std::memcpy(g_psx_ram + 0x1000, nodes, 8);
    std::memcpy(g_psx_ram + 0x2000, nodes + 2, 4);
    psx_write_word(0x1F8010F0u, 0x00000800u);  // DPCR: channel 2 enabled
    psx_write_word(0x1F8010A0u, 0x00001000u);  // MADR: the first node
    psx_write_word(0x1F8010A4u, 0);
    psx_write_word(0x1F8010A8u, 0x01000401u);  // CHCR: to the device, linked list, start
    psx_advance_cycles(2000);
    EXPECT_EQ(psx_read_word(0x1F8010A8u) & 0x01000000u, 0u);  // finished
    EXPECT_EQ(psx_read_word(0x1F801814u) & 0xFu, 9u);         // the node's word reached GP0
}

TEST_F(DevicePortsFilled, TheDrivesCommandInterruptComesThroughTheDeviceStepping) {
    psx_write_byte(0x1F801800u, 1);
    psx_write_byte(0x1F801802u, 0x1F);  // every drive interrupt enabled
    psx_write_byte(0x1F801800u, 0);
    psx_write_byte(0x1F801801u, 0x01);  // GetStat
    EXPECT_EQ(i_stat & 4u, 0u);
    psx_advance_cycles(200000);
    EXPECT_NE(i_stat & 4u, 0u);
    psx_write_byte(0x1F801800u, 1);
    EXPECT_EQ(psx_read_byte(0x1F801803u) & 7u, 3u);  // INT3: the first response
}

TEST_F(DevicePortsFilled, AVBlankReachesTheRealGpu) {
    const u32 field = gpu_read_gpustat() >> 31;
    psx_advance_cycles(g_psx_vblank_cycles + 16);
    EXPECT_NE(i_stat & 1u, 0u);
    EXPECT_NE(gpu_read_gpustat() >> 31, field);  // the GPU's field flips at each VBlank
}

}  // namespace
