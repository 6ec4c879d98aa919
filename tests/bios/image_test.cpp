// The built-in image: its record's size and sums, the BREAK words at
// translated code, the kernel data the Parts fix, the call tables (every word
// names a routine with a dispatch row) and the copy beside the program.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "bios/bios_machine.h"
#include "platform/checksum.h"
#include "runtime/dispatch/bios_registry.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/memory/memory.h"
#include "debug/crash/crash_report.h"

namespace bios_test {
namespace {

u32 word_at(const std::vector<u8>& img, u32 off) {
    return (u32)img[off] | (u32)img[off + 1] << 8 | (u32)img[off + 2] << 16 | (u32)img[off + 3] << 24;
}
// ROM offset of a kernel RAM address.
u32 kernel(u32 ram) { return 0x1E4D4u + ram - 0x500u; }

bool has_row(u32 key) {
    for (u32 i = 0; i < dispatch_table_count; ++i)
        if (dispatch_table[i].key == key) return true;
    return false;
}

// The dispatch key the dispatcher forms for a code address.
u32 key_of(u32 a) {
    const u32 p = a & 0x1FFFFFFFu;
    return p < 0x800000u ? (p & 0x1FFFFFu) : p;
}

TEST(BiosImage, SizeAndSumsAreTheRecords) {
    const std::vector<u8>& img = builtin_image();
    ASSERT_EQ(img.size(), 0x80000u);
    const PsxBiosImage* rec = psx_bios_find("OPENBIOS")->image;
    EXPECT_EQ(rec->size, img.size());
    EXPECT_EQ(rec->crc32, crc32_compute(img.data(), img.size()));
    u32 sum = 0;
    for (u32 i = 0; i < img.size(); i += 4) sum += word_at(img, i);
    EXPECT_EQ(rec->image_wordsum, sum);
    u8 digest[32];
    psx_sha256_compute(img.data(), img.size(), digest);
    char hex[65];
    for (int i = 0; i < 32; ++i) std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
    EXPECT_STREQ(rec->sha256, hex);
    EXPECT_EQ(rec->bundled, 1u);
    EXPECT_EQ(rec->kbless_rom_off, 0x1E4D4u);
}

TEST(BiosImage, TheProgramFindsTheSameImageBesideIt) {
#ifdef ZENDREL_PROGRAM_DIR
    std::ifstream f(std::string(ZENDREL_PROGRAM_DIR) + "/bios/openbios.bin", std::ios::binary);
    ASSERT_TRUE(f.good()) << "bios/openbios.bin is missing beside the program";
    const std::vector<u8> beside((std::istreambuf_iterator<char>(f)), {});
    EXPECT_TRUE(beside == builtin_image());
#else
    GTEST_SKIP() << "built without the program";
#endif
}

TEST(BiosImage, TranslatedCodeHoldsBreakWordsAndTheStubsTheirInstructions) {
    const std::vector<u8>& img = builtin_image();
    const u32 brk = 0x0000000Du | (0x7FFFu << 6);
    // Entries and resume points of translated routines, in ROM and in the kernel image.
    for (u32 a : {0x1FC05A44u, 0x1FC05A58u, 0x1FC091ECu, 0x1FC095F0u, 0x1FC057F0u, 0x1FC085D8u})
        EXPECT_EQ(word_at(img, a - 0x1FC00000u), brk) << std::hex << a;
    for (u32 a : {0x540u, 0x548u, 0x6F4u, 0x2A80u, 0x2AFCu, 0x2B14u}) EXPECT_EQ(word_at(img, kernel(a)), brk) << std::hex << a;
    // The vector stubs that the kernel installation copies to low RAM.
    const u32 stubs[4][4] = {{0x3C1A0000u, 0x275A27ACu, 0x03400008u, 0},
                             {0x24082A80u, 0x01000008u, 0, 0},
                             {0x24082AA0u, 0x01000008u, 0, 0},
                             {0x24082AC0u, 0x01000008u, 0, 0}};
    for (u32 s = 0; s < 4; ++s)
        for (u32 w = 0; w < 4; ++w) EXPECT_EQ(word_at(img, 0x6950u + 16 * s + 4 * w), stubs[s][w]);
    // The fast fill's head table inside its own code.
    const u32 heads[4] = {0x5D0u, 0x5B8u, 0x5C0u, 0x5C8u};
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(word_at(img, kernel(0x5A8u + 4 * i)), heads[i]);
}

TEST(BiosImage, KernelDataWords) {
    const std::vector<u8>& img = builtin_image();
    EXPECT_EQ(word_at(img, kernel(0x4B4Cu)), 0x29CCu);  // DefaultExitBuffer resumes the exception return
    EXPECT_TRUE(has_row(0x29CCu));
    const u32 stack_top = word_at(img, kernel(0x4B84u)) & 0x1FFFFFFFu;  // ExceptionStackTop
    EXPECT_GE(stack_top, 0xB15Cu);
    EXPECT_LE(stack_top, 0xFFFFu);
    const u32 err2 = word_at(img, kernel(0x4B88u));
    EXPECT_GE(err2, 0x4BA0u);  // in the cleared kernel data
    EXPECT_LT(err2, 0xB15Cu);
    const u32 guarded[12] = {0, 0, 0x241A0100u, 0x8F5A0008u, 0, 0x8F5A0000u,
                             0, 0x235A0008u, 0xAF410004u, 0xAF420008u, 0xAF43000Cu, 0xAF5F007Cu};
    for (u32 i = 0; i < 12; ++i) EXPECT_EQ(word_at(img, kernel(0x27B4u + 4 * i)), guarded[i]);
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(word_at(img, kernel(0x281Cu + 4 * i)), 0u);
}

TEST(BiosImage, EveryCallTableWordNamesARoutineWithADispatchRow) {
    const std::vector<u8>& img = builtin_image();
    struct Table {
        u32 at, count;
    };
    for (Table t : {Table{0x464C, 192}, Table{0x494C, 32}, Table{0x49CC, 96}, Table{0x4B7C, 2}})
        for (u32 n = 0; n < t.count; ++n) {
            const u32 w = word_at(img, kernel(t.at + 4 * n));
            EXPECT_TRUE(has_row(key_of(w))) << std::hex << "table 0x" << t.at << " slot 0x" << n << " names 0x" << w;
        }
    // The bindings that callers rely on.
    auto a0 = [&](u32 n) { return word_at(img, kernel(0x464Cu + 4 * n)); };
    EXPECT_EQ(a0(0x17), 0xBFC05A44u);  // strcmp
    EXPECT_EQ(a0(0x2A), 0xBFC085D8u);  // memcpy
    EXPECT_EQ(a0(0x2B), 0xBFC086C4u);  // memset
    EXPECT_EQ(a0(0x44), 0xBFC057F0u);  // instruction-cache flush
    // The slots that the A0 adjustment copies from B0 0x32-0x3F stay the file
    // and console calls' own: nothing of this set claims them.
    for (u32 n : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 0x3Bu, 0x3Cu, 0x3Du, 0x3Eu}) EXPECT_EQ(a0(n), 0x2AFCu) << n;
    EXPECT_EQ(word_at(img, kernel(0x49CCu)), 0x25C8u);  // B(00h): the second heap's allocate
    EXPECT_EQ(word_at(img, kernel(0x494Cu + 4 * 8)), 0x25E0u);  // C(08h): its initialiser
}

TEST(BiosImage, TheDebugPrintfTextsAndDigitTable) {
    const std::vector<u8>& img = builtin_image();
    EXPECT_EQ(std::string((const char*)&img[0x1E4C0], 16), "0123456789abcdef");
    EXPECT_EQ(img[0x9F00], '%');
    EXPECT_EQ(img[0x9F1C], '0');
    EXPECT_EQ(std::string((const char*)&img[0x9F8C], 2), "0x");
}

// Translated code run by the interpreter ends in a report naming its address:
// the fast fill's RAM copy no longer matches the image, so 0x540 is not
// dispatched to its translated routine, and the interpreter meets the BREAK.
class BiosImageDeath : public BiosMachine {};

TEST_F(BiosImageDeath, TranslatedCodeRunByTheInterpreterEndsInAReportNamingItsAddress) {
    psx_write_word(0x6F4, 0);  // a guest store changes a word of the fast fill
    ctx.gpr[4] = 0x1000;
    ctx.gpr[6] = 4;
    char dir[] = "/tmp/bios_break_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    EXPECT_EXIT(
        {
            if (chdir(dir) != 0 || !diagnostics_set_folder(dir)) std::abort();
            call(0x540);
        },
        ::testing::ExitedWithCode(1), "BREAK @ PC=0x00000540");
    std::remove((std::string(dir) + "/psx_crash.txt").c_str());
    rmdir(dir);
}

}  // namespace
}  // namespace bios_test
