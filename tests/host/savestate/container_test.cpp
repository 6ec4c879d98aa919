// The savestate container on a machine built in this process (memory, GPU,
// DMA, MDEC, root counters, interrupts, serial port, SPU, CD-ROM with no
// disc): the section layout, round trips, and damaged files that must leave
// the machine byte-identical.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "devices/cdrom/cdrom.h"
#include "devices/sio/sio.h"
#include "devices/spu/spu.h"
#include "gpu/gpu_snapshot.h"
#include "gpu/gpu_state.h"
#include "host/savestate/savestate.h"
#include "runtime/cpu/cycles.h"
#include "runtime/cpu/icache.h"
#include "runtime/gte/mdec.h"
#include "runtime/irq/dma.h"
#include "runtime/irq/interrupts.h"
#include "runtime/irq/timers.h"
#include "runtime/memory/memory.h"
#include "savestate_test_util.h"

namespace fs = std::filesystem;
using namespace savestate_test;

namespace {

// Adds nothing to the fixture; the name groups the tests. They work on global device state, so a
// test that changes a process-wide switch puts it back itself.
class Container : public MachineFixture {};

// The header is nine little-endian 32-bit words, hence the 36-byte minimum. Among them are the
// version at 4, the codegen hash at 16, the section count at 28 and the layout word at 32.
TEST_F(Container, PlainStateHasNineteenSectionsInWriterOrderAndTheLayoutWord) {
    const Bytes s = save_compressed(cpu);
    ASSERT_GE(s.size(), 36u);
    EXPECT_EQ(le32(s, 0), 0x50535842u);
    EXPECT_EQ(le32(s, 4), 9u);
    EXPECT_EQ(le32(s, 8), kBios);
    EXPECT_EQ(le32(s, 12), kEntry);
    EXPECT_EQ(le32(s, 16), boot_state_codegen_hash());
    EXPECT_EQ(le32(s, 20), 0x0002001Eu);
    EXPECT_EQ(le32(s, 24), 18u);
    EXPECT_EQ(le32(s, 28), 19u);
    EXPECT_EQ(le32(s, 32), 0xA4579985u);
    const std::vector<SectionView> v = sections(s);
    std::vector<u32> tags;
    for (const SectionView& x : v) tags.push_back(x.tag);
    // The order is part of the check and is not ascending: 14 follows 16, and 21 comes before 20.
    // The 19 entries agree with the count in the header.
    EXPECT_EQ(tags, (std::vector<u32>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 14, 18, 21, 20}));
    // Small and fixed sections are raw, RAM is compressed.
    for (const SectionView& x : v) {
        if (x.tag == 4 || x.tag == 5 || x.tag == 6 || x.tag == 18 || x.tag == 20) {
            EXPECT_EQ(x.encoding, 0u) << x.tag;
        }
        if (x.tag == 2) {
            EXPECT_EQ(x.encoding, 1u);
        }
    }
    // A raw buffer never compresses.
    for (const SectionView& x : sections(save_raw(cpu))) EXPECT_EQ(x.encoding, 0u) << x.tag;
}

// The state is written with 8 MiB of RAM and offered to a machine with 2 MiB. Each change of the
// switch is followed by memory_init, and the machine is back at 2 MiB before the test ends.
TEST_F(Container, LayoutWordMarksEightMegabytesOfRam) {
    psx_mod_set_main_ram_8mb(1);
    memory_init(rom_path().c_str());
    ASSERT_TRUE(psx_ram_8mb_active());
    const Bytes big = save_compressed(cpu);
    EXPECT_EQ(le32(big, 32), 0x9C1ADBD7u);
    psx_mod_set_main_ram_8mb(0);
    memory_init(rom_path().c_str());
    char reason[256];
    EXPECT_EQ(boot_state_check_buffer(big.data(), big.size(), kBios, kEntry, reason, sizeof reason), 0);
    EXPECT_STREQ(reason, "main_ram=8MiB(want 2MiB)");
    // Taken after memory_init has run again, so a difference can come only from the refused load.
    const Snapshot before = capture_machine(cpu);
    EXPECT_EQ(boot_state_load_buffer(big.data(), big.size(), kBios, kEntry, &cpu), 0);
    expect_same_machine(before, capture_machine(cpu));
}

TEST_F(Container, LoadRestoresTheMachineAndReloadedStateSavesByteIdentical) {
    for (int raw = 0; raw < 2; ++raw) {
        SCOPED_TRACE(raw ? "raw" : "compressed");
        scribble_machine(cpu, 1);
        const Bytes saved = raw ? save_raw(cpu) : save_compressed(cpu);
        const Snapshot at_save = capture_machine(cpu);
        // Another seed overwrites the saved machine, and the assertion on RAM proves that it did.
        // Without that, a load that did nothing would pass.
        scribble_machine(cpu, 2);
        ASSERT_NE(capture_machine(cpu).ram, at_save.ram);
        ASSERT_EQ(boot_state_load_buffer(saved.data(), saved.size(), kBios, kEntry, &cpu), 1);
        expect_same_machine(at_save, capture_machine(cpu));
        // Loaded and saved again without running: the same bytes.
        const Bytes again = raw ? save_raw(cpu) : save_compressed(cpu);
        // Equal bytes show that loading moves no saved field, in either encoding.
        EXPECT_TRUE(again == saved);
    }
}

TEST_F(Container, LzcrIsDerivedFromLzcsOnWriting) {
    struct Case {
        u32 lzcs, lzcr;
    };
    // LZCR counts the leading bits equal to the sign bit. 0x00FF0000 starts with eight zeros and
    // gives 8, 0x80000000 has a single leading one and gives 1, and all zeros or all ones give 32.
    for (const Case c : {Case{0, 32}, Case{0xFFFFFFFFu, 32}, Case{1, 31}, Case{0x80000000u, 1}, Case{0x00FF0000u, 8}}) {
        cpu.gte_data[30] = c.lzcs;
        // A stale value that must not reach the file: the writer has to work the count out from
        // register 30.
        cpu.gte_data[31] = 0x1234;
        const Bytes s = save_raw(cpu);
        const SectionView regs = sections(s)[0];
        // The registers are the first section, and the GTE data registers start 268 bytes into it.
        // Register 31 is therefore at 268 + 124 = 392.
        EXPECT_EQ(le32(s, regs.offset + 268 + 31 * 4), c.lzcr) << std::hex << c.lzcs;
    }
}

// Damaged states: each is refused and the machine stays exactly as it was.
TEST_F(Container, DamagedStatesAreRefusedAndChangeNothing) {
    // Seed 3 is saved twice and the machine then moves on to seed 4, so a partly applied load
    // would show. Framing faults are made in the compressed state; payload faults need the raw
    // one, where a field can be patched at its own offset.
    scribble_machine(cpu, 3);
    const Bytes good = save_compressed(cpu);
    const Bytes good_raw = save_raw(cpu);
    scribble_machine(cpu, 4);
    struct Case {
        const char* name;
        Bytes bytes;
        const char* reason;  // null: header accepted, refused later
    };
    std::vector<Case> cases;
    // One byte short of the 36-byte header.
    cases.push_back({"35 bytes", Bytes(good.begin(), good.begin() + 35), "missing_or_truncated"});
    {
        Bytes b = good;
        // Two faults in one header, to show that the reasons are joined with a comma. A layout
        // word that is not a known RAM size gets the general reason instead of the main_ram one.
        put32(b, 0, 0x11223344u);
        put32(b, 32, 0x55555555u);
        cases.push_back({"wrong magic and layout", b,
                         "magic=11223344(want 50535842),enhancement_memory_layout_or_execution_profile"});
    }
    {
        Bytes b = good;
        put32(b, 4, 6);
        put32(b, 16, 1);
        // Static because the case keeps only the pointer, and this block ends before the cases are
        // run.
        static char want[96];
        std::snprintf(want, sizeof want, "version=6(want 7..9),codegen_hash=00000001(want %08X)", boot_state_codegen_hash());
        cases.push_back({"old version, other build", b, want});
    }
    // Tag 18 is required from version 9 on; the same state marked as version 8 loads in the next
    // test.
    cases.push_back({"version 9 without tag 18", drop_section(good, 18), nullptr});
    // A repeated tag 18 is refused, unlike a repeated scratchpad section, where the later one
    // wins.
    cases.push_back({"two tag 18", duplicate_section(good, 18), nullptr});
    {
        Bytes b = good;
        const SectionView ram = find_section(b, 2);
        // A compressed payload begins with its inflated length, followed by the zlib stream.
        put32(b, ram.offset, le32(b, ram.offset) + 1);  // stored length one more than the stream gives
        cases.push_back({"zlib length mismatch", b, nullptr});
    }
    {
        Bytes b = good;
        put32(b, 28, 300);
        cases.push_back({"section count above 256", b, nullptr});
    }
    // The last section now claims more bytes than the file has left.
    cases.push_back({"truncated section", Bytes(good.begin(), good.end() - 10), nullptr});
    {
        Bytes b = good_raw;
        const SectionView cd = find_section(b, 11);
        b[cd.offset] = 9;  // register index beyond 3
        cases.push_back({"bad CD-ROM payload", b, nullptr});
    }
    {
        Bytes b = good_raw;
        const SectionView spu = find_section(b, 9);
        // voice 0's bank index (after 256 registers, active, two addresses)
        put32(b, spu.offset + 512 + 12, 0x7FFFFFFFu);
        cases.push_back({"bad SPU payload", b, nullptr});
    }
    {
        Bytes b = good_raw;
        const SectionView gpu = find_section(b, 7);
        std::memset(b.data() + gpu.offset, 0xFF, gpu.length);
        cases.push_back({"bad GPU payload", b, nullptr});
    }
    {
        Bytes b = good_raw;
        const SectionView dma = find_section(b, 12);
        // Seven records of 12 bytes are passed over, then 8 bytes within the next one: byte 92 of
        // the section.
        b[dma.offset + 7 * 12 + 8] = 7;  // MDEC-in record active flag beyond 1
        cases.push_back({"bad DMA payload", b, nullptr});
    }
    {
        Bytes b = good_raw;
        const SectionView irq = find_section(b, 4);
        put32(b, irq.offset, 0xFFFFFFFFu);
        cases.push_back({"bad interrupt state", b, nullptr});
    }
    {
        Bytes b = good_raw;
        const SectionView tim = find_section(b, 5);
        put32(b, tim.offset + 6, 0xFFFFFFFFu);  // counter 0 mode
        cases.push_back({"bad root counter mode", b, nullptr});
    }
    {
        Bytes b = good_raw;
        const SectionView t = find_section(b, 20);
        // The index names a CPU register, so 31 is the highest value taken.
        b[t.offset + 40] = 200;  // stall index
        cases.push_back({"bad CPU timing", b, nullptr});
    }
    // One snapshot serves all the cases and the machine is not reset between them. After a
    // failure, the first trace names the state that did the damage, and later ones may fail only
    // because of it.
    const Snapshot before = capture_machine(cpu);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char reason[256];
        // This check looks at the header alone. Cases with a null reason must pass here and be
        // refused by the load, which has to find the fault before it changes the machine.
        const int header_ok = boot_state_check_buffer(c.bytes.data(), c.bytes.size(), kBios, kEntry, reason, sizeof reason);
        if (c.reason) {
            EXPECT_EQ(header_ok, 0);
            EXPECT_STREQ(reason, c.reason);
        } else {
            EXPECT_EQ(header_ok, 1) << reason;
        }
        EXPECT_EQ(boot_state_load_buffer(c.bytes.data(), c.bytes.size(), kBios, kEntry, &cpu), 0);
        expect_same_machine(before, capture_machine(cpu));
    }
    // The same state undamaged loads.
    EXPECT_EQ(boot_state_load_buffer(good.data(), good.size(), kBios, kEntry, &cpu), 1);
}

TEST_F(Container, OlderAndUnusualButSoundStatesLoad) {
    scribble_machine(cpu, 5);
    const Bytes good = save_compressed(cpu);
    const Snapshot at_save = capture_machine(cpu);
    {
        SCOPED_TRACE("version 8 without tag 18");
        Bytes b = drop_section(good, 18);
        // Dropping the section leaves the version at 9, which would be refused, so the header is
        // set to 8 by hand.
        put32(b, 4, 8);
        // Without this the RAM would already match and the comparison would prove nothing.
        scribble_machine(cpu, 6);
        EXPECT_EQ(boot_state_load_buffer(b.data(), b.size(), kBios, kEntry, &cpu), 1);
        EXPECT_EQ(capture_machine(cpu).ram, at_save.ram);
    }
    {
        SCOPED_TRACE("without the instruction-cache tags, with garbage after the last section");
        Bytes b = drop_section(good, 16);
        // The section count in the header ends the reading, so bytes after the last section are
        // not taken for another section.
        for (int i = 0; i < 100; ++i) b.push_back((u8)(i * 7));
        // A marker that must survive: a state without this section leaves the current tags alone.
        g_psx_icache_tv[5] = 0xDEADBEEFu;
        EXPECT_EQ(boot_state_load_buffer(b.data(), b.size(), kBios, kEntry, &cpu), 1);
        EXPECT_EQ(g_psx_icache_tv[5], 0xDEADBEEFu);
    }
    {
        SCOPED_TRACE("two scratchpad sections: the later one wins");
        Bytes b = good;
        std::vector<u8> pad(1024, 0x5C);
        // The state already holds a scratchpad section, and this one is added behind it. Sections
        // are applied in file order, so the fill byte 0x5C must be what remains.
        b = append_section(b, 3, pad);
        EXPECT_EQ(boot_state_load_buffer(b.data(), b.size(), kBios, kEntry, &cpu), 1);
        EXPECT_EQ(memory_get_scratchpad_ptr()[17], 0x5C);
    }
}

TEST_F(Container, FileReaderAndWriter) {
    const fs::path dir = fresh_folder("container_files");
    const std::string path = (dir / "a.pst").string();
    scribble_machine(cpu, 7);
    ASSERT_EQ(boot_state_save(&cpu, kBios, kEntry, path.c_str()), 1);
    const Bytes first = read_file(path);
    ASSERT_GT(first.size(), 36u);

    // A save failing part-way keeps the old file and leaves no temporary file.
    scribble_machine(cpu, 8);
    // Makes the write fail after 5000 bytes, well past the header. Passing 0 turns this off again,
    // which must happen before the next save.
    boot_state_test_fail_write_after(5000);
    EXPECT_EQ(boot_state_save(&cpu, kBios, kEntry, path.c_str()), 0);
    boot_state_test_fail_write_after(0);
    EXPECT_TRUE(read_file(path) == first);
    EXPECT_FALSE(fs::exists(path + ".tmp"));

    // A 35-byte file is refused by the file reader as a bad size.
    const std::string small = (dir / "small.pst").string();
    // The bytes are the start of a valid file, so its length is the only thing wrong with it.
    std::ofstream(small, std::ios::binary).write(reinterpret_cast<const char*>(first.data()), 35);
    const Snapshot before = capture_machine(cpu);
    testing::internal::CaptureStderr();
    EXPECT_EQ(boot_state_load(small.c_str(), kBios, kEntry, &cpu), 0);
    EXPECT_EQ(boot_state_load((dir / "none.pst").c_str(), kBios, kEntry, &cpu), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    // Both refusals are in one capture. Each message must carry the full path, and the first one
    // also the size found.
    EXPECT_NE(err.find("boot_state: reject \u2014 bad size 35 for " + small + "\n"), std::string::npos) << err;
    EXPECT_NE(err.find("boot_state: reject \u2014 missing " + (dir / "none.pst").string() + "\n"), std::string::npos);
    expect_same_machine(before, capture_machine(cpu));

    testing::internal::CaptureStderr();
    EXPECT_EQ(boot_state_load(path.c_str(), kBios, kEntry, &cpu), 1);
    const std::string timing = testing::internal::GetCapturedStderr();
    // A successful load reports on stderr as well. The inflate time varies, so the text is matched
    // only up to its label.
    EXPECT_NE(timing.find("savestate: load_timing read=0.0 inflate="), std::string::npos) << timing;
    EXPECT_NE(timing.find("(file=" + std::to_string(first.size()) + ")"), std::string::npos) << timing;
}

TEST_F(Container, RawSnapshotsCopyOnlyDirtyVramRows) {
    // Tracking goes on before the first raw save, which has no earlier copy to build on and so
    // reads all of VRAM.
    gpu_vram_dirty_set_tracking(1);
    Bytes a = save_raw(cpu);  // first: full copy
    EXPECT_EQ(boot_state_last_vram_incremental(), 0);
    a = save_raw(cpu);
    EXPECT_EQ(boot_state_last_vram_incremental(), 1);
    EXPECT_EQ(boot_state_last_vram_dirty_rows(), 0u);
    // A fill through the GPU marks its rows; the next snapshot copies them and
    // its VRAM equals the GPU's.
    gpu_fill(10, 100, 64, 3, 0x00FF00u);
    const Bytes b = save_raw(cpu);
    EXPECT_EQ(boot_state_last_vram_incremental(), 1);
    // The fill is 3 rows high, and its width does not matter because whole rows are marked.
    EXPECT_EQ(boot_state_last_vram_dirty_rows(), 3u);
    const SectionView v = find_section(b, 8);
    // Covers all 1024 * 512 pixels of two bytes, so a row wrongly left out of the copy would show.
    EXPECT_EQ(std::memcmp(b.data() + v.offset, gpu_get_vram(), 1024 * 512 * 2), 0);
    // A compressed save reports a full read-out and leaves the mirror alone.
    save_compressed(cpu);
    EXPECT_EQ(boot_state_last_vram_incremental(), 0);
    EXPECT_EQ(boot_state_last_vram_dirty_rows(), 512u);
    // After a load with tracking on the next raw snapshot is incremental at once.
    ASSERT_EQ(boot_state_load_buffer(b.data(), b.size(), kBios, kEntry, &cpu), 1);
    // The load leaves the mirror matching VRAM, so no full copy is needed first.
    save_raw(cpu);
    EXPECT_EQ(boot_state_last_vram_incremental(), 1);
    gpu_vram_dirty_set_tracking(0);
}

// Run in its own process (as every test here under ctest): the switch is read
// once, at the first verification.
TEST_F(Container, VerificationRepairsARowTheDirtyMaskMissed) {
    // Set before the first save, because a later change would no longer be read.
    setenv("PSX_NET_VRAM_DIRTY_VERIFY", "1", 1);
    gpu_vram_dirty_set_tracking(1);
    save_raw(cpu);
    testing::internal::CaptureStderr();
    save_raw(cpu);  // nothing missed: no line
    // Flips pixel 5 of row 300 directly in memory, past the GPU code that marks rows.
    gpu_get_vram()[1024 * 300 + 5] ^= 0x7FFF;  // a write that marks no row
    const Bytes b = save_raw(cpu);
    const std::string err = testing::internal::GetCapturedStderr();
    unsetenv("PSX_NET_VRAM_DIRTY_VERIFY");
    // If the switch was already read as off in this process, no verification runs and the message
    // below cannot appear.
    if (!gpu_vram_dirty_verify_enabled()) GTEST_SKIP() << "the switch was read before this test";
    // No row is marked although row 300 differs. The repair copies everything, so the counters
    // after it report a full read of 512 rows.
    EXPECT_EQ(err, "quillomar: VRAM dirty VERIFY FAIL dirty_rows=0 incr=1 \u2014 forcing full mirror\n");
    EXPECT_EQ(boot_state_last_vram_incremental(), 0);
    EXPECT_EQ(boot_state_last_vram_dirty_rows(), 512u);
    const SectionView v = find_section(b, 8);
    EXPECT_EQ(std::memcmp(b.data() + v.offset, gpu_get_vram(), 1024 * 512 * 2), 0);
    gpu_vram_dirty_set_tracking(0);
}

TEST_F(Container, BootCaptureFiresOnceAndLeavesNothingOnFailure) {
    const fs::path dir = fresh_folder("capture");
    // The parent folder does not exist, so the write must fail. The empty folder check shows that
    // neither a file nor the missing folder was made.
    boot_state_set_capture((dir / "missing" / "boot.pst").c_str(), kBios, kEntry);
    boot_state_trigger_capture(&cpu);
    EXPECT_TRUE(fs::is_empty(dir));
    // Arms the capture again after the failed attempt.
    boot_state_set_capture((dir / "boot.pst").c_str(), kBios, kEntry);
    boot_state_trigger_capture(&cpu);
    ASSERT_TRUE(fs::exists(dir / "boot.pst"));
    // Removed so that a second write by the next trigger would be noticed.
    fs::remove(dir / "boot.pst");
    boot_state_trigger_capture(&cpu);  // disarmed
    EXPECT_FALSE(fs::exists(dir / "boot.pst"));
}

}  // namespace
