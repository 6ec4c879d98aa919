// Guest loads and stores through the real memory map reach the real devices:
// the MMIO decode, the DMA controller and the device stepping are wired to the
// serial port, CD-ROM controller, SPU, GPU and root counters of the product.
#include <gtest/gtest.h>

#include <cstring>

#include "devices/cdrom/cdrom.h"
#include "devices/sio/sio.h"
#include "devices/spu/spu.h"
#include "gpu/gpu_state.h"
#include "runtime/cpu/cycles.h"
#include "runtime/irq/dma.h"
#include "runtime/irq/interrupts.h"
#include "runtime/memory/memory.h"
#include "runtime/irq/timers.h"

namespace {

class MachineWiring : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(g_psx_ram, 0, sizeof g_psx_ram);
        psx_cycles_reset_for_boot();
        interrupts_init();
        timers_init();
        dma_init();
        sio_init();
        spu_init();
        cdrom_init(nullptr);
        gpu_init();
        i_stat = i_mask = 0;
    }
};

TEST_F(MachineWiring, GpuPortsAnswerThroughTheMemoryMap) {
    psx_write_word(0x1F801814, 0x00000000);  // GP1 reset
    EXPECT_EQ(psx_read_word(0x1F801814), gpu_read_gpustat());
    EXPECT_EQ(psx_read_word(0x1F801814) & ((1u << 23) | (1u << 26) | (1u << 28)),
              (1u << 23) | (1u << 26) | (1u << 28));
    psx_write_word(0x1F801810, 0xE1000005);  // draw mode: texture page x base 5
    EXPECT_EQ(psx_read_word(0x1F801814) & 0xFu, 5u);
}

TEST_F(MachineWiring, DmaBlockTransferFeedsTheRealGpu) {
    const u32 words[2] = {0xE1000007u, 0xE1000003u};  // two draw-mode commands
    std::memcpy(g_psx_ram + 0x1000, words, sizeof words);
    psx_write_word(0x1F8010F0, 0x00000800);  // DPCR: channel 2 enabled
    psx_write_word(0x1F8010A0, 0x00001000);  // MADR
    psx_write_word(0x1F8010A4, 0x00010002);  // BCR: one block of two words
    psx_write_word(0x1F8010A8, 0x01000201);  // CHCR: to the device, sync mode 1, start
    psx_advance_cycles(1000);
    EXPECT_EQ(psx_read_word(0x1F8010A8) & 0x01000000u, 0u);  // finished
    EXPECT_EQ(psx_read_word(0x1F801814) & 0xFu, 3u);         // both words reached GP0, in order
}

TEST_F(MachineWiring, SpuTimersSerialPortAndCdromRegisters) {
    psx_write_half(0x1F801DAA, 0xC000);  // SPU control: enable, unmute
    EXPECT_EQ(psx_read_half(0x1F801DAA), spu_read(0x1F801DAA));
    EXPECT_EQ(psx_read_half(0x1F801DAA) & 0xC000u, 0xC000u);

    psx_write_word(0x1F801108, 0x1234);  // root counter 0 target
    EXPECT_EQ(psx_read_word(0x1F801108) & 0xFFFFu, 0x1234u);

    EXPECT_EQ(psx_read_half(0x1F801044), sio_read(0x1F801044));
    EXPECT_EQ(psx_read_half(0x1F801044) & 0x5u, 0x5u);  // transmit ready bits after reset

    psx_write_byte(0x1F801800, 1);  // CD-ROM index register
    EXPECT_EQ(psx_read_byte(0x1F801800) & 0x3u, 1u);
}

TEST_F(MachineWiring, CounterInterruptReachesIStatThroughDeviceStepping) {
    psx_write_word(0x1F801108, 100);     // counter 0 target
    psx_write_word(0x1F801104, 0x0058);  // reset at target, IRQ at target, repeat, pulse... (mode)
    psx_advance_cycles(150);
    EXPECT_NE(psx_read_word(0x1F801070) & (1u << 4), 0u);  // I_STAT line 4: root counter 0
}

}  // namespace
