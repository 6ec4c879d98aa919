// Text translation: the tables from translations/*.toml beside game.toml, the
// language switch, argument redirection, the RAM patch passes and VRAM patches.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "content/text_xlate.h"
#include "runtime/cpu/cpu_state.h"
#include "runtime/services/dispatch_trace_services.h"
#include "tests/content/content_test_util.h"
#include "tests/content/session_doubles.h"

using namespace content_test;
using session_doubles::ram;

namespace {

constexpr uint32_t kSp = 0x801FFF00u;
// Where the text of the first translated argument lands. kSp is already a multiple of 8, so this
// is 0x801FFF00 - 0x900 = 0x801FF600.
constexpr uint32_t kSlot0 = (kSp & ~7u) - 2304u;

// A test writes its tables first, then calls init() to load them, plants guest bytes with put()
// and drives the hook through call() or patch_pass(). The text module keeps its language and
// capture state from one test to the next, so TearDown has to switch both off.
class Xlate : public ScratchDir {
protected:
    void SetUp() override {
        ScratchDir::SetUp();
        session_doubles::reset();
        // PSX_LANG wins over the language a test passes in, so a value inherited from the shell
        // would change the results.
        unsetenv("PSX_LANG");
        fs::create_directories(dir / "translations");
        write_file(dir / "game.toml", "");
    }
    void TearDown() override {
        unsetenv("PSX_LANG");
        setenv("PSX_XLATE_CAPTURE", "0", 1);  // capture stays as set until a 0 clears it
        // The 0 takes effect through this init, so the variable can be removed only afterwards.
        text_xlate_init("", "off");
        unsetenv("PSX_XLATE_CAPTURE");
        text_xlate_set_language("off");
        ScratchDir::TearDown();
    }
    void tables(const std::string& name, const std::string& text) { write_file(dir / "translations" / name, text); }
    void init(const std::string& lang = "en") { text_xlate_init((dir / "game.toml").string(), lang); }
    std::string stats() {
        char buf[2048];
        text_xlate_debug_json("stats", buf, sizeof buf);
        return buf;
    }
    // The mask drops the segment bits: 0x80010000 and 0x10000 both reach ram[0x10000], so tests
    // use either form. The bytes must end inside the 8 MiB array.
    void put(uint32_t addr, const std::vector<uint8_t>& bytes) {
        std::memcpy(ram + (addr & 0x7FFFFF), bytes.data(), bytes.size());
    }
    std::vector<uint8_t> at(uint32_t addr, size_t n) {
        return std::vector<uint8_t>(ram + (addr & 0x7FFFFF), ram + (addr & 0x7FFFFF) + n);
    }
    // One guest call with the given argument registers.
    CPUState call(uint32_t a0, uint32_t a1 = 0, uint32_t a2 = 0, uint32_t a3 = 0) {
        // Registers 4 to 7 are a0 to a3, 29 is sp and 31 is ra. The state is built afresh, so a
        // redirect never carries over into the next call, and it is returned so that a test can
        // see which registers the hook changed.
        CPUState cpu{};
        cpu.gpr[4] = a0;
        cpu.gpr[5] = a1;
        cpu.gpr[6] = a2;
        cpu.gpr[7] = a3;
        cpu.gpr[29] = kSp;
        cpu.gpr[31] = 0x80012345u;
        text_xlate_on_dispatch(&cpu, 0x80020000u);
        return cpu;
    }
    // Enough calls for one patch pass (every 512th call runs one).
    void patch_pass() {
        // Any 512 calls in a row include exactly one 512th call, whatever count earlier tests left
        // behind.
        for (int i = 0; i < 512; ++i) call(0);
    }
};

std::vector<uint8_t> bytes(std::initializer_list<int> v) {
    std::vector<uint8_t> out;
    for (int b : v) out.push_back(uint8_t(b));
    return out;
}

}  // namespace

// "ab" and the string with the 0x01 byte both have entries, so their refusal comes from the checks
// on the string and not from a failed lookup; only "xyz" has no entry. Two characters are too few
// in ASCII but enough as double-byte pairs.
TEST_F(Xlate, WhichStringsAreTranslated) {
    tables("a.toml",
           "[[entry]]\nsrc_hex = \"616263\"\nen = \"Hi\"\n"
           "[[entry]]\nsrc_hex = \"6162\"\nen = \"No\"\n"
           "[[entry]]\nsrc_hex = \"82a082a2\"\nen = \"Yo\"\n"
           "[[entry]]\nsrc_hex = \"61620163\"\nen = \"Unsafe\"\n");
    init();
    const struct {
        const char* what;
        std::vector<uint8_t> src;
        bool translated;
    } cases[] = {
        {"three ASCII characters", bytes({'a', 'b', 'c', 0}), true},
        {"two ASCII characters", bytes({'a', 'b', 0}), false},
        {"two double-byte characters", bytes({0x82, 0xA0, 0x82, 0xA2, 0}), true},
        {"a control byte in a NUL-ended string", bytes({'a', 'b', 1, 'c', 0}), false},
        {"no entry", bytes({'x', 'y', 'z', 0}), false},
    };
    for (const auto& c : cases) {
        put(0x10000, c.src);
        const CPUState cpu = call(0x80010000u);
        EXPECT_EQ(cpu.gpr[4], c.translated ? kSlot0 : 0x80010000u) << c.what;
    }
    // Slot 0 last received "Yo", so "abc" is passed again before its text is read back.
    put(0x10000, bytes({'a', 'b', 'c', 0}));
    call(0x80010000u);
    // The fixture leaves PSX_XLATE_LE as it finds it, so the expected bytes follow it: 0x8267 is
    // stored as 67 82 if the value starts with 1, otherwise as 82 67.
    const uint8_t le = std::getenv("PSX_XLATE_LE") && std::getenv("PSX_XLATE_LE")[0] == '1';
    // "Hi": H 0x8267, i 0x8289, then the NUL ending.
    EXPECT_EQ(at(kSlot0, 5), le ? bytes({0x67, 0x82, 0x89, 0x82, 0}) : bytes({0x82, 0x67, 0x82, 0x89, 0}));
}

TEST_F(Xlate, ArgumentByteOrder) {
    tables("a.toml", "[[entry]]\nsrc_hex = \"616263\"\nen = \"A\"\n");
    init();
    put(0x10000, bytes({'a', 'b', 'c', 0}));
    ASSERT_EQ(call(0x80010000u).gpr[4], kSlot0);
    const bool le = std::getenv("PSX_XLATE_LE") && std::getenv("PSX_XLATE_LE")[0] == '1';
    EXPECT_EQ(at(kSlot0, 2), le ? bytes({0x60, 0x82}) : bytes({0x82, 0x60}));
}

// Both texts must survive the same call. The second slot lies 520 bytes below the first, at
// 0x801FF3F8, so writing "Two" does not overwrite "One".
TEST_F(Xlate, TwoTranslatedArgumentsKeepTwoTexts) {
    tables("a.toml",
           "[[entry]]\nsrc_hex = \"616263\"\nen = \"One\"\n"
           "[[entry]]\nsrc_hex = \"78797a\"\nen = \"Two\"\n");
    init();
    put(0x10000, bytes({'a', 'b', 'c', 0}));
    put(0x10100, bytes({'x', 'y', 'z', 0}));
    const CPUState cpu = call(0x80010000u, 0x80010100u);
    ASSERT_NE(cpu.gpr[4], 0x80010000u);
    ASSERT_NE(cpu.gpr[5], 0x80010100u);
    EXPECT_NE(cpu.gpr[4], cpu.gpr[5]);
    EXPECT_EQ(cpu.gpr[4], kSlot0);
    EXPECT_EQ(cpu.gpr[5], kSlot0 - 520u);
    auto first = [&](uint32_t a) { return at(a, 2); };
    const bool le = std::getenv("PSX_XLATE_LE") && std::getenv("PSX_XLATE_LE")[0] == '1';
    // O is 0x826E, T is 0x8273.
    EXPECT_EQ(first(cpu.gpr[4]), le ? bytes({0x6E, 0x82}) : bytes({0x82, 0x6E}));
    EXPECT_EQ(first(cpu.gpr[5]), le ? bytes({0x73, 0x82}) : bytes({0x82, 0x73}));
}

// Each ASCII letter becomes a two-byte full-width one, so 257 letters make 514 bytes and 256 make
// 512. The pair pins the limit at 512: a longer text is not cut, the argument simply keeps its
// original pointer.
TEST_F(Xlate, TooLongCopyAndStackChecks) {
    tables("a.toml", "[[entry]]\nsrc_hex = \"616263\"\nen = \"" + std::string(257, 'x') + "\"\n"
                     "[[entry]]\nsrc_hex = \"646566\"\nen = \"" + std::string(256, 'x') + "\"\n");
    init();
    put(0x10000, bytes({'a', 'b', 'c', 0}));
    EXPECT_EQ(call(0x80010000u).gpr[4], 0x80010000u) << "514 bytes";
    put(0x10000, bytes({'d', 'e', 'f', 0}));
    EXPECT_EQ(call(0x80010000u).gpr[4], kSlot0) << "512 bytes";
}

// "Hello" needs 10 bytes where the source has 4, so only "He" fits. The NUL goes into the byte
// after the source, replacing the first 0x55; the second 0x55 shows that nothing beyond it is
// written.
TEST_F(Xlate, InPlaceMessageCutWithItsEnding) {
    tables("a.toml",
           "[[entry]]\nsrc_hex = \"82a082a2\"\nen = \"Hello\"\nram_addr = 0x80030000\n"
           "[[msg_sep]]\naddr = 0x80031000\n");
    init();
    put(0x30000, bytes({0x82, 0xA0, 0x82, 0xA2, 0x55, 0x55}));
    patch_pass();
    // H 0x8267 and e 0x8285, low byte first, then the NUL right after the cut text.
    EXPECT_EQ(at(0x80030000u, 6), bytes({0x67, 0x82, 0x85, 0x82, 0, 0x55}));
    // The separator waits until RAM holds the full-width space.
    EXPECT_EQ(at(0x80031000u, 2), bytes({0, 0}));
    // The full-width space 0x8140, low byte first; the next pass turns it into FF FF.
    put(0x31000, bytes({0x40, 0x81}));
    patch_pass();
    EXPECT_EQ(at(0x80031000u, 2), bytes({0xFF, 0xFF}));
    // Two passes have run by now, yet the message is counted once.
    EXPECT_NE(stats().find("\"msg_inplace_patched\":1"), std::string::npos) << stats();
}

// A width of 7 bytes holds three whole characters: "A" (60 82) and two full-width spaces (40 81).
// The seventh byte cannot hold half a character and keeps its 9.
TEST_F(Xlate, GlyphLabelPaddedToItsWidth) {
    tables("a.toml", "[[glyph_label]]\naddr = 0x80032000\nsrc_hex = \"82a082a2\"\nen = \"A\"\nwidth = 7\n");
    init();
    put(0x32000, bytes({0x82, 0xA0, 0x82, 0xA2, 9, 9, 9, 9}));
    patch_pass();
    EXPECT_EQ(at(0x80032000u, 8), bytes({0x60, 0x82, 0x40, 0x81, 0x40, 0x81, 9, 9}));
    ASSERT_FALSE(session_doubles::blessed.empty());
    // The bless names the RAM offset without segment bits, and the 6 bytes written, not the
    // configured 7.
    EXPECT_EQ(session_doubles::blessed.back(), std::make_pair(0x32000u, 6u));
}

// Pixels are 16 bits, low byte first in the hex: 1, 2 become 3, 0xFFFF. The second patch would end
// at x = 1030, past the 1024-pixel row, and has one byte where 30 pixels need 60, so only one
// patch is counted.
TEST_F(Xlate, VramPatchOnlyForAWholeUpload) {
    tables("a.toml", "[[vram_patch]]\nx = 10\ny = 10\nw = 2\nh = 1\nsrc_hex = \"01000200\"\nen_hex = \"0300ffff\"\n"
                     "[[vram_patch]]\nx = 1000\ny = 0\nw = 30\nh = 1\nsrc_hex = \"00\"\nen_hex = \"00\"\n");
    init();
    EXPECT_NE(stats().find("\"vram_patches\":1"), std::string::npos) << stats();
    session_doubles::vram[10 * 1024 + 10] = 1;
    session_doubles::vram[10 * 1024 + 11] = 2;
    // This upload covers just the first of the patch's two pixels, so nothing changes; the 64 x 64
    // one below covers both.
    text_xlate_vram_upload(10, 10, 1, 1);
    EXPECT_EQ(session_doubles::vram[10 * 1024 + 10], 1);
    text_xlate_vram_upload(0, 0, 64, 64);
    EXPECT_EQ(session_doubles::vram[10 * 1024 + 10], 3);
    EXPECT_EQ(session_doubles::vram[10 * 1024 + 11], 0xFFFF);
}

TEST_F(Xlate, LanguagesAndTables) {
    tables("a.toml",
           "[[entry]]\nsrc_hex = \"616263\"\nen = \"A\"\nfr = \"F\"\n"
           "[[entry]]\nsrc_hex = \"61zz63\"\nen = \"Bad hex\"\n"
           "entry2 = 1\n");
    tables("b.toml", "[[entry]]\nsrc_hex = \"616263\"\nen = \"B\"\nfr = \"G\"\n");
    tables("c.toml", "entry = [1, { src_hex = \"646566\", en = \"D\" }]\n");
    tables("d.toml", "this is not toml");
    tables("e.txt", "[[entry]]\nsrc_hex = \"676869\"\nen = \"E\"\n");
    init();
    EXPECT_NE(stats().find("\"table_entries\":2"), std::string::npos) << stats();
    put(0x10000, bytes({'a', 'b', 'c', 0}));
    ASSERT_EQ(call(0x80010000u).gpr[4], kSlot0);
    // Looking at both positions makes the check hold in either byte order; 0x60 instead of 0x61
    // would mean a.toml's "A" had won.
    EXPECT_EQ(at(kSlot0, 2)[1] == 0x61 || at(kSlot0, 2)[0] == 0x61, true) << "B (0x8261) from the later file";
    // The variable also beats a later switch: "de" is asked for, "fr" is used. No new init is
    // needed, as the loaded tables hold the texts of both languages.
    setenv("PSX_LANG", "fr", 1);
    text_xlate_set_language("de");
    EXPECT_NE(stats().find("\"lang\":\"fr\""), std::string::npos) << stats();
    ASSERT_EQ(call(0x80010000u).gpr[4], kSlot0);
    EXPECT_EQ(at(kSlot0, 2)[1] == 0x66 || at(kSlot0, 2)[0] == 0x66, true) << "G (0x8266)";
    unsetenv("PSX_LANG");
    // PSX_LANG had to go first or it would override this too. "jp" stops translation but keeps the
    // tables loaded, so the entry count stays at 2.
    text_xlate_set_language("jp");
    EXPECT_NE(stats().find("\"apply\":false"), std::string::npos) << stats();
    EXPECT_NE(stats().find("\"table_entries\":2"), std::string::npos);
    EXPECT_EQ(call(0x80010000u).gpr[4], 0x80010000u);
}

// The padding is one long TOML comment, so the file is valid and its entry usable; only its size,
// just over 16 MiB, can account for the zero entries.
TEST_F(Xlate, OversizedFileIsSkipped) {
    std::string big = "[[entry]]\nsrc_hex = \"616263\"\nen = \"A\"\n#";
    big.append(16u * 1024 * 1024, 'a');
    big += "\n";
    tables("a.toml", big);
    init();
    EXPECT_NE(stats().find("\"table_entries\":0"), std::string::npos) << stats();
}

TEST_F(Xlate, PsxLangOverridesTheConfiguredLanguage) {
    tables("a.toml", "[[entry]]\nsrc_hex = \"616263\"\nen = \"A\"\n");
    setenv("PSX_LANG", "fr", 1);
    init("en");
    EXPECT_NE(stats().find("\"lang\":\"fr\""), std::string::npos) << stats();
    EXPECT_NE(stats().find("\"apply\":true"), std::string::npos) << "en is the fallback text";
}

namespace {
// FNV-1a steps: xor in the byte, then multiply by the 64-bit FNV prime, wrapping on overflow.
// Start value and order must match the capture's own hash, or no record is found.
uint64_t source_hash(const std::vector<uint8_t>& text) {
    uint64_t h = 0x14650FB0739D0383ull;
    for (uint8_t b : text) h = (h ^ b) * 0x100000001B3ull;
    return h;
}
std::string hash_member(const std::vector<uint8_t>& text) {
    char b[48];
    std::snprintf(b, sizeof b, "\"hash\":\"%016llx\"", (unsigned long long)source_hash(text));
    return b;
}
}  // namespace

// Four conditions are told apart here: a captured string contains kana, follows an ending byte, is
// counted again when repeated, and is marked "xl" when a table translates it.
TEST_F(Xlate, CaptureRecordsJapaneseStringsAfterAnEnding) {
    const std::vector<uint8_t> hiragana = bytes({0x82, 0xA0, 0x82, 0xA2, 0x82, 0xA4});  // translated below
    const std::vector<uint8_t> katakana = bytes({0x83, 0x41, 0x83, 0x43, 0x83, 0x45});
    const std::vector<uint8_t> mid_string = bytes({0x82, 0xA6, 0x82, 0xA8, 0x82, 0xAA});
    const std::vector<uint8_t> kanji = bytes({0x8A, 0xBF, 0x8E, 0x9A, 0x8A, 0xBF, 0x8E, 0x9A});
    const std::vector<uint8_t> ascii = bytes({'a', 'b', 'c', 'd'});
    tables("a.toml", "[[entry]]\nsrc_hex = \"82a082a282a4\"\nen = \"Yo\"\n");
    // Must be set before init(), which is where capture is switched on.
    setenv("PSX_XLATE_CAPTURE", "1", 1);
    init();
    auto with_nul = [](std::vector<uint8_t> v) {
        v.push_back(0);
        return v;
    };
    // The odd addresses leave a zero byte from reset() in front of each string, which serves as
    // the ending before it.
    put(0x100001, with_nul(hiragana));
    put(0x100101, with_nul(katakana));
    put(0x100200, with_nul(bytes({'A', 0x82, 0xA6, 0x82, 0xA8, 0x82, 0xAA})));  // starts after 'A', no ending
    put(0x100301, with_nul(kanji));
    put(0x100401, with_nul(ascii));
    call(0x80100001u, 0x80100101u, 0x80100201u, 0x80100301u);
    // Repeats the first string for its count of 2. call() starts from fresh registers, so a0
    // points at the source again and not at the translated copy.
    call(0x80100001u, 0x80100401u);
    EXPECT_NE(stats().find("\"capture\":true,\"table_entries\":1,\"distinct_captured\":2,"), std::string::npos)
        << stats();
    std::vector<char> buf(8192);
    text_xlate_debug_json("all", buf.data(), buf.size());
    const std::string all = buf.data();
    const struct {
        const char* what;
        const std::vector<uint8_t>& text;
        const char* expect;  // the members after the hash, or null when not captured
    } cases[] = {
        {"hiragana after a NUL, seen twice", hiragana, ",\"addr\":\"80100001\",\"pc\":\"80020000\",\"ra\":\"80012345\",\"len\":6,\"count\":2,\"term\":\"nul\",\"xl\":true,\"hex\":\"82a082a282a4\"}"},
        {"katakana in a1", katakana, ",\"addr\":\"80100101\",\"pc\":\"80020000\",\"ra\":\"80012345\",\"len\":6,\"count\":1,\"term\":\"nul\",\"xl\":false,"},
        {"kana in the middle of a string", mid_string, nullptr},
        {"kanji without kana", kanji, nullptr},
        {"ASCII", ascii, nullptr},
    };
    for (const auto& c : cases) {
        const size_t at_hash = all.find(hash_member(c.text));
        if (!c.expect) {
            EXPECT_EQ(at_hash, std::string::npos) << c.what << ": " << all;
            continue;
        }
        ASSERT_NE(at_hash, std::string::npos) << c.what << ": " << all;
        // Compares the text directly after the hash, so the order of the JSON members matters. The
        // katakana expectation stops after "xl", leaving the rest of that record unchecked.
        EXPECT_EQ(all.compare(at_hash + hash_member(c.text).size(), std::strlen(c.expect), c.expect), 0)
            << c.what << ": " << all;
    }
    text_xlate_debug_json("todo", buf.data(), buf.size());
    const std::string todo = buf.data();
    EXPECT_EQ(todo.find(hash_member(hiragana)), std::string::npos) << "translated strings are left out";
    EXPECT_NE(todo.find(hash_member(katakana)), std::string::npos);
}
