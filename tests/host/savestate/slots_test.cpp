// Slots, digests and the self-check's settings and aborts on a machine built
// in this process (requests are served by calling the poll the interrupt
// check calls; a load that succeeds resumes the guest and is tested on the
// whole road instead).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/savestate/savestate.h"
#include "mods/psx_mod.h"
#include "platform/checksum.h"
#include "runtime/diagnostics/dispatch_trace.h"
#include "runtime/irq/idle_skip.h"
#include "runtime/irq/interrupts.h"
#include "savestate_test_util.h"

namespace fs = std::filesystem;
using namespace savestate_test;

namespace {
// Milliseconds returned by test_clock. A test that installs the clock sets this by hand, so a
// timeout can be stepped to the exact millisecond without sleeping.
double s_now_ms = 0;
double test_clock() { return s_now_ms; }

// A game's netplay profile with a state digest; the digest tests switch its
// session on and off.
uint64_t profile_digest() { return 0xC0DE1234u; }
// Static storage keeps the pointer handed to psx_mod_register_netplay_profile valid after the
// registering test returns. The fields are filled by position, so profile_digest must stay in the
// slot of the digest callback.
const PSXModNetplayProfile s_profile = {"test.sim", "1", 1, 1, 0, 0, nullptr, profile_digest, 0, nullptr, nullptr,
                                        nullptr, nullptr};
}  // namespace

namespace {

// Runs slot tests in a folder of their own, named after the current test. SetUp leaves the slots
// unconfigured: a test calls configure() when it is ready, which lets it place files in root first
// or check the unconfigured answers.
class Slots : public MachineFixture {
protected:
    // The base builds the machine and clears the recorded boxes first. The savestate module is
    // then reset, so no request, failure flag or clock from an earlier test carries over, and root
    // is emptied.
    void SetUp() override {
        MachineFixture::SetUp();
        savestate_test_reset();
        root = fresh_folder(std::string("slots_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    // Undoes SetUp in reverse: savestate state goes first, while the box-recording launcher
    // services are still installed.
    void TearDown() override {
        savestate_test_reset();
        MachineFixture::TearDown();
    }
    // The disc scope is set before the configuration because configuring already looks at existing
    // files under that scope, as the per-disc notice in the migration test shows. Disc 0 gives
    // names without a disc part. It may be called again within one test to act as a second start.
    void configure(int disc = 0) {
        savestate_set_disc_scope(disc);
        savestate_configure(root.string(), kBios, kEntry, "openbios", kBios);
    }
    // Slot numbers are zero-based here and in file names, while the messages count from one: slot
    // 2 is stored as slot02 and reported as "slot 3".
    std::string slot_path(int slot) {
        char p[600];
        EXPECT_EQ(savestate_slot_path(slot, p, sizeof p), 1);
        return p;
    }
    fs::path root;
};

TEST_F(Slots, NamesFollowEntryDiscAndSlotAndSlotTwelveIsRefused) {
    configure(2);
    EXPECT_EQ(slot_path(3), (root / "openbios" / "state_80010000_disc2_slot03.pst").string());
    EXPECT_STREQ(savestate_dir(), (root / "openbios").c_str());
    configure(0);
    EXPECT_EQ(slot_path(11), (root / "openbios" / "state_80010000_slot11.pst").string());
    char p[600];
    // Slots run from 0 to 11, so 12 is the first number out of range. Each entry point that takes
    // a slot has to refuse it by itself.
    EXPECT_EQ(savestate_slot_path(12, p, sizeof p), 0);
    EXPECT_EQ(savestate_request_save(12), 0);
    EXPECT_EQ(savestate_request_load(12), 0);
    EXPECT_EQ(savestate_capture_thumb(12), 0);
    // One byte is no valid state, but slot writes do not look at the content, as the four-byte
    // write in a later test shows. The refusal therefore comes from the slot number.
    EXPECT_EQ(savestate_write_slot(12, reinterpret_cast<const u8*>("x"), 1), 0);
    // Confirms that the refused save and load left nothing queued for a later poll.
    EXPECT_EQ(savestate_pending(), 0);
}

// No configure() call here: the reset in SetUp leaves the module without a folder, which is the
// state under test.
TEST_F(Slots, UnconfiguredSlotsRefuseRequests) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(savestate_request_save(0), 0);
    EXPECT_EQ(savestate_request_load_blob_protocol(reinterpret_cast<const u8*>("x"), 1), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("savestate: not configured\n"), std::string::npos);
    EXPECT_NE(err.find("savestate: load_blob \u2014 not configured\n"), std::string::npos);
    char reason[64];
    EXPECT_EQ(savestate_slot_compatible(0, reason, sizeof reason), 0);
    EXPECT_STREQ(reason, "not_configured");
}

TEST_F(Slots, LegacyStatesMigrateOnceUnderTheirBiosToken) {
    // A legacy state of the built-in BIOS, one of another BIOS, an unreadable
    // one, and a file whose name does not match.
    auto legacy = [&](const char* name, u32 bios, size_t size) {
        Bytes b(size, 0);
        // A file under 12 bytes has no room for the three header words, so the 5-byte one stays
        // all zeros and its BIOS cannot be read.
        if (size >= 12) {
            put32(b, 0, 0x50535842u);
            put32(b, 4, 9);
            put32(b, 8, bios);
        }
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // on disk before configure() looks for it.
        std::ofstream(root / name, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), (std::streamsize)b.size());
    };
    legacy("state_80010000_slot00.pst", kBios, 64);
    // This BIOS differs from kBios, so the file goes to scph1001 instead of openbios. The 5-byte
    // file below, with no readable BIOS, lands in the same folder.
    legacy("state_1234ABCD_slot01.pst", 0x99999999u, 64);
    legacy("state_8001_slot02.pst", kBios, 5);
    // The header is good, but the slot has one digit where the name pattern needs two. The file
    // stays in root and is not counted as skipped either, giving moved=3 and skipped=0.
    legacy("state_80010000_slot3.pst", kBios, 64);
    testing::internal::CaptureStdout();
    configure();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("quillomar: savestate BIOS isolate \u2014 migrated 3 legacy .pst (skipped 0) under " +
                       root.string() + "\n"),
              std::string::npos)
        << out;
    EXPECT_TRUE(fs::exists(root / "openbios" / "state_80010000_slot00.pst"));
    EXPECT_TRUE(fs::exists(root / "scph1001" / "state_1234ABCD_slot01.pst"));
    EXPECT_TRUE(fs::exists(root / "scph1001" / "state_8001_slot02.pst"));
    EXPECT_TRUE(fs::exists(root / "state_80010000_slot3.pst"));
    std::ifstream marker(root / ".pst_bios_isolated");
    const std::string text((std::istreambuf_iterator<char>(marker)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "quillomar-pst-bios-isolated-v1\nmoved=3\nskipped=0\n");

    // A second start finds the marker and moves nothing.
    legacy("state_80010000_slot04.pst", kBios, 64);
    // The slot04 file just added has a valid name and BIOS and would have moved on a first start.
    // Its staying in root shows that the marker alone stops the migration.
    testing::internal::CaptureStdout();
    configure();
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("migrated"), std::string::npos);
    EXPECT_TRUE(fs::exists(root / "state_80010000_slot04.pst"));

    // Per-disc naming points out the states that predate it.
    testing::internal::CaptureStdout();
    configure(2);
    // The count is 1 because openbios holds just the migrated slot00 file: slot04 is still in root
    // and the other two went to scph1001.
    EXPECT_NE(testing::internal::GetCapturedStdout().find("quillomar: 1 savestate(s) in " +
                                                          (root / "openbios").string() + " predate per-disc naming"),
              std::string::npos);
}

TEST_F(Slots, SaveAtTheHintWritesStateAndThumbnailAndFallsBackToTheCpuPc) {
    configure();
    // Seed 11 puts cpu.pc at 0x80010000 + 11 * 16 = 0x800100B0, different from the hint
    // 0x80012340, so the saved address shows which of the two was used. It also draws a coloured
    // rectangle into VRAM, so the black thumbnail later cannot come from empty video memory.
    scribble_machine(cpu, 11);
    psx_write_word(0x1F801814u, 0x03000001u);  // display off
    // A request just queues the save. Nothing is written until savestate_poll runs with an address
    // to resume at.
    ASSERT_EQ(savestate_request_save(2), 1);
    EXPECT_EQ(savestate_pending(), 1);
    testing::internal::CaptureStderr();
    savestate_poll(&cpu, 0x80012340u);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("savestate: SAVED slot 3 @ pc=0x80012340 -> " + slot_path(2) + "\n"), std::string::npos) << err;
    EXPECT_EQ(savestate_last_save_pc(), 0x80012340u);
    EXPECT_EQ(savestate_slot_exists(2), 1);
    char json[160];
    savestate_status_json(json, sizeof json);
    EXPECT_STREQ(json, "\"generation\":1,\"pending\":0,\"last_ok\":1,\"last_op\":\"save\",\"last_slot\":2");
    char reason[128];
    EXPECT_EQ(savestate_slot_compatible(2, reason, sizeof reason), 1) << reason;
    // A switched-off display gives a uniformly black thumbnail.
    std::vector<u32> px(128 * 96, 1);
    // The buffer was filled with 1, so a pixel the call failed to write would not pass for opaque
    // black.
    ASSERT_EQ(savestate_read_thumb(2, px.data(), 128, 96), 1);
    for (u32 p : px) ASSERT_EQ(p, 0xFF000000u);
    // The thumbnail is 128 by 96, and a caller asking for another size is refused.
    EXPECT_EQ(savestate_read_thumb(2, px.data(), 64, 96), 0);

    // Hint 0: the CPU's own address, with the fallback line.
    ASSERT_EQ(savestate_request_save(4), 1);
    testing::internal::CaptureStderr();
    savestate_poll(&cpu, 0);
    err = testing::internal::GetCapturedStderr();
    char line[96];
    std::snprintf(line, sizeof line, "savestate: slot 5 resume_pc was 0 \u2014 using fallback pc=0x%08X\n", cpu.pc);
    EXPECT_NE(err.find(line), std::string::npos) << err;
    EXPECT_EQ(savestate_slot_exists(4), 1);
}

TEST_F(Slots, SaveWithoutASafePointFailsAfterTwoSecondsAndAPendingLoadIsServedAfter) {
    configure();
    // The clock is installed and set before the requests, so the waiting time is counted from 1000
    // on the test's own clock.
    savestate_test_set_clock(test_clock);
    s_now_ms = 1000;
    // Paired with psx_snapshot_host_call_end below. Until then even a non-zero hint such as
    // 0x80012340 is not accepted for saving.
    psx_snapshot_host_call_begin();  // a host call is running: no address is safe
    ASSERT_EQ(savestate_request_save(5), 1);
    ASSERT_EQ(savestate_request_load(6), 1);
    testing::internal::CaptureStderr();
    savestate_poll(&cpu, 0x80012340u);
    // 2999 - 1000 = 1999 ms of waiting, one short of the limit, so the save must still be pending.
    // At 3000 the wait reaches 2000 ms and the save is given up.
    s_now_ms = 2999;
    savestate_poll(&cpu, 0x80012340u);
    EXPECT_EQ(savestate_pending(), 1);
    const Snapshot before = capture_machine(cpu);
    s_now_ms = 3000;
    // This one poll ends both requests: the save times out, then the load queued behind it runs
    // and finds no file in slot 6. The order of the two box titles checked below follows from
    // that.
    savestate_poll(&cpu, 0x80012340u);
    const std::string err = testing::internal::GetCapturedStderr();
    psx_snapshot_host_call_end();
    EXPECT_NE(err.find("savestate: deferring slot 6 \u2014 no safe resume PC (hint=0x80012340"), std::string::npos) << err;
    // The first and last match being at the same position means the line was printed once,
    // although several polls found no safe address.
    EXPECT_EQ(err.find("deferring slot 6"), err.rfind("deferring slot 6")) << "one deferral line";
    EXPECT_NE(err.find("savestate: SAVE FAILED slot 6 \u2014 no safe resume PC (hint=0x80012340"), std::string::npos);
    EXPECT_NE(err.find("savestate: LOAD FAILED slot 7 " + slot_path(6) + " \u2014 the slot has no file\n"),
              std::string::npos)
        << err;
    EXPECT_EQ(savestate_take_save_failed(), 1);
    // Taking the failure clears it, so a second call reports nothing.
    EXPECT_EQ(savestate_take_save_failed(), 0);
    EXPECT_EQ(savestate_take_load_failed(), 1);
    EXPECT_EQ(savestate_pending(), 0);
    EXPECT_EQ(savestate_slot_exists(5), 0);
    EXPECT_EQ(boxes(), "Savestate Not Saved\nSavestate Not Loaded\n") << "each failure told in one box";
    expect_same_machine(before, capture_machine(cpu));
}

TEST_F(Slots, LoadsThatCannotResumeAreUndoneAndDamagedSlotsChangeNothing) {
    configure();
    scribble_machine(cpu, 12);
    // A state holding PC 0, staged as a blob: refused before anything of it is
    // applied.
    const u32 pc = cpu.pc;
    // The address is zero just while the state is saved and is put back afterwards, so the bad
    // value exists in the blob and not in the running machine.
    cpu.pc = 0;
    const Bytes zero_pc = save_compressed(cpu);
    cpu.pc = pc;
    // The blob holds the machine of seed 12. Moving on to seed 13 makes the two differ, so a blob
    // applied even in part would show in the comparison.
    scribble_machine(cpu, 13);
    const Snapshot before = capture_machine(cpu);
    ASSERT_EQ(savestate_request_load_blob_protocol(zero_pc.data(), zero_pc.size()), 1);
    EXPECT_EQ(savestate_pending(), 1);
    char json[160];
    savestate_status_json(json, sizeof json);
    // savestate_pending counts a staged blob, while the status text reports pending requests for
    // slots and still says 0.
    EXPECT_NE(std::string(json).find("\"pending\":0"), std::string::npos) << json;
    testing::internal::CaptureStderr();
    savestate_poll(&cpu, 0x80012340u);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("savestate: LOAD FAILED slot 1 \u2014 resume pc=0x00000000 (null/undispatchable) [blob] \u2014 "
                       "the saved program counter 0x00000000 cannot be resumed\n"),
              std::string::npos)
        << err;
    EXPECT_EQ(savestate_take_load_failed(), 1);
    expect_same_machine(before, capture_machine(cpu));

    // A damaged slot file (a bad CD-ROM payload): refused, nothing changes.
    Bytes bad = save_raw(cpu);
    bad[find_section(bad, 11).offset] = 9;
    // The write succeeds because slot files are stored unchecked; the damage is found when the
    // load reads the state.
    ASSERT_EQ(savestate_write_slot(7, bad.data(), bad.size()), 1);
    scribble_machine(cpu, 14);
    const Snapshot before2 = capture_machine(cpu);
    ASSERT_EQ(savestate_request_load(7), 1);
    testing::internal::CaptureStderr();
    savestate_poll(&cpu, 0x80012340u);
    err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("savestate: LOAD FAILED slot 8 " + slot_path(7) + " \u2014 the file is cut short or damaged\n"),
              std::string::npos)
        << err;
    // The titles gather from SetUp on, so this list holds the blob failure and the slot failure
    // together.
    EXPECT_EQ(boxes(), "Savestate Not Loaded\nSavestate Not Loaded\n") << "each failure told in one box";
    expect_same_machine(before2, capture_machine(cpu));
}

TEST_F(Slots, AFailedSlotWriteKeepsThePreviousState) {
    configure();
    const Bytes first = {'A', 'A', 'A', 'A'};
    ASSERT_EQ(savestate_write_slot(8, first.data(), first.size()), 1);
    const std::string path = slot_path(8);
    // A directory with the temporary file's name makes opening that name for writing fail whatever
    // the user's rights, which a permission change would not do for root.
    fs::create_directory(path + ".tmp");  // the temporary file cannot be made
    const Bytes second = {'B', 'B'};
    testing::internal::CaptureStderr();
    EXPECT_EQ(savestate_write_slot(8, second.data(), second.size()), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("savestate: write_slot fopen('" + path + ".tmp') failed: "),
              std::string::npos);
    // The old bytes survive because new data goes to the .tmp name first, and the slot's own file
    // is left alone when that step fails.
    EXPECT_TRUE(read_file(path) == first);
    fs::remove(path + ".tmp");
    ASSERT_EQ(savestate_write_slot(8, second.data(), second.size()), 1);
    EXPECT_TRUE(read_file(path) == second);
    u8* data = nullptr;
    size_t size = 0;
    ASSERT_EQ(savestate_read_slot(8, &data, &size), 1);
    EXPECT_EQ(size, 2u);
    // The buffer from savestate_read_slot belongs to the caller and is released with free.
    std::free(data);
    int64_t mtime = 0;
    EXPECT_EQ(savestate_slot_mtime(8, &mtime), 1);
    EXPECT_GT(mtime, 0);
}

TEST_F(Slots, TitleBlockRefusesAndCancelsPendingRequests) {
    configure();
    ASSERT_EQ(savestate_request_save(1), 1);
    ASSERT_EQ(savestate_request_load(2), 1);
    // Blocking drops both queued requests at once, without a poll, and marks each as failed so
    // that whoever asked for them still gets an answer.
    savestate_set_title_blocked(1);
    EXPECT_EQ(savestate_pending(), 0);
    EXPECT_EQ(savestate_take_save_failed(), 1);
    EXPECT_EQ(savestate_take_load_failed(), 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(savestate_request_save(1), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("savestate: Save states are unavailable in this game mode\n"),
              std::string::npos);
    savestate_set_title_blocked(0);
    // Accepted again once the block is lifted. No poll follows, so the save stays queued until
    // TearDown resets the module.
    EXPECT_EQ(savestate_request_save(1), 1);
}

// ---- digests ------------------------------------------------------------------

class Digests : public MachineFixture {};

TEST_F(Digests, CpuDigestCoversStatusCauseAndEpcOnly) {
    NetplayCoreDigest a, b;
    netplay_core_digest_parts(&cpu, &a);
    // Edits go to a copy, which leaves cpu as it was when digest a was taken. Registers 3 and 8
    // lie outside the digest; register 14, EPC, is inside it.
    CPUState other = cpu;
    other.cop0[3] = 0x1234;
    other.cop0[8] = 0x5678;
    netplay_core_digest_parts(&other, &b);
    EXPECT_EQ(a.cpu, b.cpu);
    other.cop0[14] = 4;
    netplay_core_digest_parts(&other, &b);
    EXPECT_NE(a.cpu, b.cpu);
    // Parts of the machine show in their own field.
    memory_get_ram_ptr()[100] ^= 1;
    // Taken from cpu again, not from the edited copy, so the CPU part must equal a and the flipped
    // RAM bit is the one difference.
    netplay_core_digest_parts(&cpu, &b);
    EXPECT_NE(a.ram, b.ram);
    EXPECT_EQ(a.cpu, b.cpu);
    EXPECT_NE(a.combined, b.combined);
    // b still holds the values of the previous call, so a combined value of 0 shows that a null
    // CPU overwrites the result instead of leaving it.
    netplay_core_digest_parts(nullptr, &b);
    EXPECT_EQ(b.combined, 0u);
    EXPECT_EQ(netplay_master_digest(nullptr), 0u);
}

TEST_F(Digests, ModProfileDigestJoinsTheCombinedValue) {
    NetplayCoreDigest plain, with_mod;
    netplay_core_digest_parts(&cpu, &plain);
    ASSERT_EQ(psx_mod_register_netplay_profile(&s_profile), 1);
    psx_mod_netplay_set_active(1);
    netplay_core_digest_parts(&cpu, &with_mod);
    // The session is switched off before the checks, so later tests in this process do not get the
    // profile's digest mixed into theirs.
    psx_mod_netplay_set_active(0);
    EXPECT_EQ(plain.mod, 0u);
    EXPECT_EQ(with_mod.mod, 0xC0DE1234u);
    EXPECT_EQ(with_mod.cpu, plain.cpu);
    EXPECT_NE(with_mod.combined, plain.combined);
}

TEST_F(Digests, SpuRegsOnlyModeLeavesSoundRamOut) {
    struct Case {
        const char* value;
        bool ram_counts;
    };
    // "10" begins with 1 but must not switch the mode on: the whole value is compared, not its
    // first character.
    for (const Case c : {Case{"1", false}, Case{"10", true}}) {
        SCOPED_TRACE(c.value);
        setenv("PSX_RB_SPU_DIG_REGS_ONLY", c.value, 1);
        // Makes the digest read the environment again. Without it the setting found in the first
        // round would still hold in the second.
        netplay_digest_test_reset_env();
        testing::internal::CaptureStderr();
        const u32 a = netplay_spu_digest();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.find("REGS-ONLY") != std::string::npos, !c.ram_counts);
        spu_get_ram_ptr()[0x2000] ^= 0xFF;
        EXPECT_EQ(netplay_spu_digest() != a, c.ram_counts);
        psx_write_half(0x1F801C00u + 0x1A6, 0x345);  // a register changes the digest either way
        // In the registers-only round a is still the current digest at this point, because the
        // sound RAM change did not move it, so the difference comes from the register write.
        EXPECT_NE(netplay_spu_digest(), a);
    }
    unsetenv("PSX_RB_SPU_DIG_REGS_ONLY");
    netplay_digest_test_reset_env();
}

TEST_F(Digests, SioPartsCoverTheWholeSnapshotAndAvIgnoresPresentationWords) {
    NetplaySioDigest parts;
    netplay_sio_digest_parts(&parts);
    EXPECT_NE(parts.header, 0u);
    EXPECT_NE(parts.tail | parts.state | parts.card | parts.pads, 0u);
    const u32 av = netplay_av_digest();
    gpu_fill(0, 0, 8, 8, 0xFFFFFF);
    EXPECT_NE(netplay_av_digest(), av);
    EXPECT_EQ(netplay_spad_digest(), crc32_compute(memory_get_scratchpad_ptr(), 1024));
}

// ---- self-check ----------------------------------------------------------------

class SelfCheck : public Slots {
protected:
    // The self-check is reset and its variables are unset before the slot fixture is torn down,
    // since a leftover setting would change the defaults seen by the next test.
    // PSX_RB_SELFCHECK_MASH is not in this list, so a test that sets it must unset it.
    void TearDown() override {
        psx_selfcheck_test_reset();
        for (const char* v : {"PSX_RB_SELFCHECK", "PSX_RB_SELFCHECK_SPAN", "PSX_RB_SELFCHECK_INTERVAL",
                              "PSX_RB_SELFCHECK_PRIME", "PSX_RB_SELFCHECK_MASH_RATE", "PSX_RB_SELFCHECK_MASH_SEED"})
            unsetenv(v);
        Slots::TearDown();
    }
    // Restarts the self-check with the given settings and returns its statistics. The order
    // matters: reset first, then the environment, then the init that reads it. The reset lets a
    // test call this repeatedly, and the start-up lines on stderr are captured and dropped.
    SelfCheckStats init(std::initializer_list<std::pair<const char*, const char*>> env) {
        psx_selfcheck_test_reset();
        setenv("PSX_RB_SELFCHECK", "1", 1);
        for (const auto& [k, v] : env) setenv(k, v, 1);
        testing::internal::CaptureStderr();
        psx_selfcheck_init(&cpu, kBios, kEntry);
        testing::internal::GetCapturedStderr();
        SelfCheckStats s;
        psx_selfcheck_get_stats(&s);
        return s;
    }
};

TEST_F(SelfCheck, SettingsAreClamped) {
    struct Case {
        const char* span;
        const char* interval;
        u32 want_span, want_interval;
    };
    // Span is held to 4..120 and interval to 120..1000000. So 200 and 50 both become 120, 3
    // becomes 4, 5000000 becomes 1000000, while 16 and 121 are inside the ranges and pass
    // unchanged.
    for (const Case c : {Case{"200", "50", 120, 120}, Case{"3", "120", 4, 120}, Case{"16", "121", 16, 121},
                         Case{"8", "5000000", 8, 1000000}}) {
        const SelfCheckStats s = init({{"PSX_RB_SELFCHECK_SPAN", c.span}, {"PSX_RB_SELFCHECK_INTERVAL", c.interval}});
        EXPECT_EQ(s.span, c.want_span) << c.span;
        EXPECT_EQ(s.interval, c.want_interval) << c.interval;
        EXPECT_EQ(s.phase, 1);
        // The first window waits for frame boundary 900 whatever the interval is; the interval
        // counts from the end of a window.
        EXPECT_EQ(s.next_window, 900u);
    }
    // Two ways of being off follow: the variable missing and the variable set to "0".
    unsetenv("PSX_RB_SELFCHECK");
    psx_selfcheck_test_reset();
    psx_selfcheck_init(&cpu, kBios, kEntry);
    EXPECT_EQ(psx_selfcheck_enabled(), 0);
    setenv("PSX_RB_SELFCHECK", "0", 1);
    psx_selfcheck_init(&cpu, kBios, kEntry);
    EXPECT_EQ(psx_selfcheck_enabled(), 0);
}

TEST_F(SelfCheck, IdleSkipIsSwitchedOff) {
    psx_selfcheck_test_reset();
    setenv("PSX_RB_SELFCHECK", "yes", 1);
    // Set to 1 beforehand so that the 0 checked at the end can be traced to psx_selfcheck_init.
    g_idle_skip_enabled = 1;
    testing::internal::CaptureStderr();
    psx_selfcheck_init(&cpu, kBios, kEntry);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("quillomar: selfcheck \u2014 idle_skip forced off\n"), std::string::npos) << err;
    // The defaults, with no setting but the switch itself: interval 600, span 32 and mash off. The
    // value "yes" is enough to enable the check.
    EXPECT_NE(err.find("quillomar: selfcheck enabled interval=600 span=32 fault=0 prime=1 mash=0 rate=75 seed=12648430\n"),
              std::string::npos)
        << err;
    EXPECT_EQ(g_idle_skip_enabled, 0);
    EXPECT_EQ(psx_selfcheck_enabled(), 1);
}

TEST_F(SelfCheck, AUserSaveDuringRecordingAbortsTheWindow) {
    configure();
    // A span of 8 keeps the recording running past boundary 902, where the save request interrupts
    // it. configure() came first because an unconfigured slot would refuse that request.
    init({{"PSX_RB_SELFCHECK_SPAN", "8"}});
    fntrace_restore_game_started(1);
    for (int f = 0; f < 899; ++f) psx_selfcheck_finish_frame(0);
    SelfCheckStats s;
    psx_selfcheck_get_stats(&s);
    EXPECT_EQ(s.phase, 1) << "no window before boundary 900";
    // The 900th frame opens the window. Phase 1 is waiting for a window, 2 is waiting for an
    // address to take the snapshot at, and 3, reached through the poll below, is recording.
    psx_selfcheck_finish_frame(0);
    psx_selfcheck_get_stats(&s);
    EXPECT_EQ(s.phase, 2);
    EXPECT_TRUE(psx_selfcheck_defer_present());
    testing::internal::CaptureStderr();
    EXPECT_EQ(psx_selfcheck_poll(&cpu, 0x80012340u), 1);
    psx_selfcheck_get_stats(&s);
    EXPECT_EQ(s.phase, 3);
    EXPECT_TRUE(psx_selfcheck_input_locked());
    psx_selfcheck_finish_frame(0);
    ASSERT_EQ(savestate_request_save(1), 1);
    // The request made after boundary 901 is noticed when this frame finishes, at boundary 902.
    psx_selfcheck_finish_frame(0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("quillomar: selfcheck win#1 snap boundary=900 pc=0x80012340 bytes="), std::string::npos) << err;
    EXPECT_NE(err.find("quillomar: selfcheck win#1 aborted (user savestate during record)\n"), std::string::npos) << err;
    psx_selfcheck_get_stats(&s);
    EXPECT_EQ(s.phase, 1);
    // The next window counts from the abort and not from the planned start: 902 + 600 = 1502.
    EXPECT_EQ(s.next_window, 902u + 600u);
    fntrace_restore_game_started(0);
}

TEST_F(SelfCheck, AWindowWithoutASafePointIsCancelledAfterTenFrames) {
    init({});
    fntrace_restore_game_started(1);
    for (int f = 0; f < 900; ++f) psx_selfcheck_finish_frame(0);
    testing::internal::CaptureStderr();
    // psx_selfcheck_poll is not called here, so the window opened at boundary 900 gets no address
    // for its snapshot. Eleven frames take it past the ten it may wait.
    for (int f = 0; f < 11; ++f) psx_selfcheck_finish_frame(0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("quillomar: selfcheck win#1 aborted (no BB-edge save opportunity)\n"), std::string::npos) << err;
    fntrace_restore_game_started(0);
}

TEST_F(SelfCheck, MashPressesButtonsOncePerFrameOnlyWhileNotReplaying) {
    // Set outside init's list and unset right after it, because the start-up reads the value once
    // and TearDown does not clear this variable.
    setenv("PSX_RB_SELFCHECK_MASH", "1", 1);
    init({{"PSX_RB_SELFCHECK_MASH_RATE", "100"}});
    unsetenv("PSX_RB_SELFCHECK_MASH");
    u16 word = 0, again = 0;
    ASSERT_EQ(psx_selfcheck_mash_override(&word), 1);
    ASSERT_EQ(psx_selfcheck_mash_override(&again), 1);
    EXPECT_EQ(word, again) << "one decision per frame";
    // Pad bits are active low, so 0xFFFF means that no button is pressed.
    EXPECT_NE(word, 0xFFFF) << "rate 100 always presses";
    int changes = 0;
    for (int f = 0; f < 40; ++f) {
        psx_selfcheck_finish_frame(1);
        u16 w = 0;
        psx_selfcheck_mash_override(&w);
        // Counts frames whose word differs from the one before. The bound of 5 in 40 is loose
        // because two frames may draw the same buttons by chance; a word stuck at one value gives
        // 0.
        changes += w != word;
        word = w;
    }
    EXPECT_GT(changes, 5);
}

}  // namespace
