/*
 * Builds the BIOS test machine around the real serial port, with a private folder of card files
 * for each test and a hook that runs at each vertical blank. run_pad_driver hands call records to
 * a guest program through fixed RAM words, and the hook tells that program when to stop waiting.
 * count_a0_slot plants a small MIPS routine whose counters are read back after the run. The hook
 * is one global shared by the tick function and the machine, so SetUp and TearDown both clear it.
 */
#include "bios/pad_service/pad_machine.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "devices/sio/memcard.h"
#include "devices/sio/sio.h"
#include "gpu/gpu_display.h"
#include "runtime/irq/interrupts.h"
#include "runtime/memory/memory.h"

// The GPU's vertical-blank work in this machine: the test's hook, then the
// interrupt line.
void gpu_vblank_tick() {
    // Keeps counting across tests in one process, so run_pad_driver renumbers the frames from 1.
    static u32 frames = 0;
    ++frames;
    if (bios_test::g_vblank_hook) bios_test::g_vblank_hook(frames);
    psx_irq_raise(0, 0);
}

namespace bios_test {

std::function<void(u32)> g_vblank_hook;

namespace {

constexpr u32 kCounters = 0x80187E00u;  // count, last a0 per counted slot
constexpr u32 kCounterCode = 0x80187C00u;

}  // namespace

void PadMachine::SetUp() {
    BiosMachine::SetUp();
    g_vblank_hook = nullptr;
    std::string tmpl = (std::filesystem::temp_directory_path() / "bios_pad_cards_XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    card_dir = tmpl;
    sio_set_legacy_cfg(0);
    sio_init();
    memcard_init_slots(card_dir.c_str(), nullptr);
    sio_set_pad_connected(0, 0);
    sio_set_pad_connected(1, 0);
}

void PadMachine::TearDown() {
    g_vblank_hook = nullptr;
    std::error_code ec;
    std::filesystem::remove_all(card_dir, ec);
}

void PadMachine::driver_initialised() { EXPECT_EQ(kernel_call(0xB0, 0x4A, 0), 0u); }

// The sum wraps modulo 256: sector 1, index 2 gives 29 + 10 + 3 = 42, and sector 256 repeats
// sector 0.
u8 PadMachine::card_byte(u32 sector, u32 index) { return (u8)(sector * 29u + index * 5u + 3u); }

void PadMachine::card_files(bool second) {
    std::vector<u8> image(MEMCARD_SIZE);
    for (u32 i = 0; i < MEMCARD_SIZE; ++i) image[i] = card_byte(i / 128, i % 128);
    const std::string p1 = card_dir + "/card1.mcd", p2 = card_dir + "/card2.mcd";
    for (const std::string& p : {p1, p2}) {
        std::ofstream f(p, std::ios::binary);
        f.write(reinterpret_cast<const char*>(image.data()), (std::streamsize)image.size());
    }
    const MemcardSlotConfig cfg{p1.c_str(), 1, p2.c_str(), second ? 1 : 0};
    memcard_init_slots(card_dir.c_str(), &cfg);
    sio_init();
}

std::vector<u8> PadMachine::card_frame(int slot, u32 sector) const {
    std::vector<u8> image(MEMCARD_SIZE);
    if (memcard_export_raw(slot, image.data()) != 0) return {};
    return std::vector<u8>(image.begin() + 128 * sector, image.begin() + 128 * (sector + 1));
}

std::vector<u32> PadMachine::run_pad_driver(const std::vector<Call>& calls, u32 frames) {
    poke32(0x80180000u, (u32)calls.size());
    for (size_t i = 0; i < calls.size(); ++i) {
        const Call& c = calls[i];
        const u32 w[5] = {c.fn, c.a0, c.a1, c.a2, c.a3};
        for (u32 k = 0; k < 5; ++k) poke32(0x80180004u + 20 * (u32)i + 4 * k, w[k]);
    }
    poke32(0x80187FF0u, frames);
    poke32(0x80187FFCu, frames == 0 ? 1 : 0);
    std::function<void(u32)> outer = g_vblank_hook;
    u32 first = 0;
    if (frames != 0) {
        // The done word is set one tick late, so that the last wanted frame is still serviced:
        // with frames = 3 and a first tick of 41, outer sees 1, 2, 3 and 4, and tick 44 ends the
        // wait.
        g_vblank_hook = [&, outer](u32 n) {
            if (first == 0) first = n;
            if (outer) outer(n - first + 1);
            if (n - first + 1 > frames) poke32(0x80187FFCu, 1);
        };
    }
    EXPECT_EQ(run_program(GUEST_PROGRAM_BIOS_PAD_DRIVER_EXE), 0x600Du);
    // The hook refers to locals of this call, so it must not stay installed after the return.
    g_vblank_hook = outer;
    std::vector<u32> out;
    for (size_t i = 0; i < calls.size(); ++i) out.push_back(ram32(0x80190000u + 4 * (u32)i));
    return out;
}

void PadMachine::count_a0_slot(u32 n) {
    // lui t0, hi(counters); ori t0, t0, lo + 8n; lw t1, 0(t0); nop;
    // addiu t1, t1, 1; sw t1, 0(t0); jr ra; sw a0, 4(t0)
    const u32 code = kCounterCode + 0x40 * (n & 0xF);
    const u32 slot = kCounters + 8 * n - 0x80180000u;
    // ori does not sign-extend, so a low half above 0x7FFF works: slot 0xA9 counts at 0x80187E00 +
    // 0x548 = 0x80188348. The last store stands in the delay slot of jr ra and still runs.
    const u32 words[] = {0x3C088018u, 0x35080000u | (slot & 0xFFFF), 0x8D090000u, 0x00000000u,
                         0x25290001u, 0xAD090000u, 0x03E00008u, 0xAD040004u};
    for (u32 i = 0; i < 8; ++i) poke32(code + 4 * i, words[i]);
    poke32(kCounters + 8 * n, 0);
    poke32(kCounters + 8 * n + 4, 0);
    poke32(0x200 + 4 * n, code);
}

u32 PadMachine::count(u32 n) const { return ram32(kCounters + 8 * n); }
u32 PadMachine::last_a0(u32 n) const { return ram32(kCounters + 8 * n + 4); }

u32 PadMachine::open_event(u32 cls, u32 spec) {
    const u32 h = kernel_call(0xB0, 0x08, cls, spec, 0x2000, 0);
    kernel_call(0xB0, 0x0C, h);
    // The handle's low half is the index of a 28-byte event record with its status at offset 4:
    // index 3 gives kEvents + 88.
    return kEvents + 28 * (h & 0xFFFF) + 4;
}

}  // namespace bios_test
