// The texture-pack session as a user runs it: the program's start-up routine
// (what main calls, --headless, OpenBIOS, --game) on an ISO made here whose
// executable uploads a 15-bit texture, draws part of it every frame and hands
// a Shift-JIS string to a function. A VBlank hook of this test (the mod
// runtime's VBlank entry) asks the session for the draw's replacement the way
// the software path does (headless start-up configures no texture pack, so
// the hook configures the session at the first VBlank), saves and loads
// slots, and ends the run. Each run
// happens in a child process with its own folder.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "content/gpu_hd_textures.h"
#include "content/hd_texture_pack.h"
#include "content/texture_image.h"
#include "tests/content/content_test_util.h"
#include "host/savestate/savestate.h"
#include "host/startup/startup.h"
#include "host/startup/startup_test_util.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/memory/memory.h"

using namespace startup_test;

namespace {

constexpr uint32_t kResult = 0x1A0000u, kMagic = 0x7E47A7E4u;
constexpr int kTexpage = 0x10A;                   // page x 640, 15-bit
constexpr int kBounds[4] = {0, 0, 11, 15};        // the sprite's u 0..11, v 0..15
constexpr unsigned kSize = 16;                     // the texture: 16 x 16 words, uploaded at (636, 0)

uint16_t texel(uint32_t i) { return static_cast<uint16_t>(((i * 1237u + 77u) & 0x7FFFu) | 1u); }

uint32_t le32(const uint8_t* p) { return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24; }

// ---- In the child ----

enum class Plan { SaveAndLoad, LoadSlot, AskAndWait };
enum Step { kWaitDraws, kFirstMatch, kSaved3, kWordChanged, kSaved4, kLoading4, kLoading3, kDone };

struct Acquired {
    int ok = 0;
    GpuHdTextureImage image{};
};

struct Hook {
    Plan plan = Plan::SaveAndLoad;
    std::string root;
    int dumps = 0;
    bool configured = false;
    int step = kWaitDraws;
    int waited = 0, tries = 0;
    int slot = 0;
    Acquired first, after_reset, after_refused, after_restored, after_fresh_load;
    uint8_t seen[13] = {};
    uint64_t matched_before_load = 0, matched_after_restore = 0;
    bool ran = false;
} g_hook;

uint32_t result_word(unsigned i) { return le32(g_psx_ram + kResult + 4 * i); }
void set_result_word(unsigned i, uint32_t v) { std::memcpy(g_psx_ram + kResult + 4 * i, &v, 4); }

// One acquisition of the guest's draw as the software path asks for it.
int acquire(Acquired& a) {
    GpuHdTextureImage image{};
    const int ok = gpu_hd_textures_acquire_draw(kTexpage, 0, 0, kBounds, 0, 0, &image);
    if (ok) {
        a.ok = 1;
        a.image = image;
        a.image.pixels = nullptr;
        a.image.owner = nullptr;
    }
    gpu_hd_textures_release_image(&image);
    return ok;
}

uint64_t matched() {
    GpuHdTexturesDiag d{};
    gpu_hd_textures_get_diag(&d);
    return d.matched_draws;
}

std::string slot_path(int slot, const char* ext) {
    char p[600] = "";
    savestate_slot_path(slot, p, sizeof p);
    return (fs::path(p).replace_extension(ext)).string();
}

// The steady clock now, in the child's folder as the file `name`.
void note_clock(const char* name) {
    std::ofstream(name) << std::chrono::steady_clock::now().time_since_epoch().count() << "\n";
}

// The steady clock when the program starts to end (from an exit handler).
void note_ending() { note_clock("ending"); }

void finish() {
    g_hook.step = kDone;
    psx_scheduler_escape(PSX_ESC_FINISHED, 0, 0);
}

void step_save_and_load() {
    Hook& h = g_hook;
    switch (h.step) {
    case kFirstMatch:
        // The decode runs on the pack's worker: ask again each frame.
        if (acquire(h.first)) {
            h.matched_before_load = matched();
            h.step = savestate_request_save(3) ? kSaved3 : kDone;
        } else if (++h.tries > 120) {
            finish();
        }
        break;
    case kSaved3:
        if (fs::exists(slot_path(3, ".hdres")) && fs::exists(slot_path(3, ".pst"))) {
            set_result_word(2, 1);  // the guest changes one VRAM word
            h.step = kWordChanged;
        }
        break;
    case kWordChanged:
        if (result_word(3) == 1 && savestate_request_save(4)) {
            // The program has handed over its text again since the request.
            std::memcpy(h.seen, g_psx_ram + kResult + 0x100, sizeof h.seen);
            h.step = kSaved4;
        }
        break;
    case kSaved4:
        if (fs::exists(slot_path(4, ".hdres")) && fs::exists(slot_path(4, ".pst"))) {
            // Slot 4 gets the residency of slot 3, whose VRAM differs by that word.
            fs::copy_file(slot_path(3, ".hdres"), slot_path(4, ".hdres"), fs::copy_options::overwrite_existing);
            gpu_hd_textures_reset_tracking();
            acquire(h.after_reset);
            h.step = savestate_request_load(4) ? kLoading4 : kDone;
            h.tries = 0;
        }
        break;
    case kLoading4:
        if (h.tries == 0 && !savestate_take_load_completed()) break;
        if (acquire(h.after_refused) || ++h.tries > 10) {
            gpu_hd_textures_reset_tracking();
            h.tries = 0;
            h.step = savestate_request_load(3) ? kLoading3 : kDone;
        }
        break;
    case kLoading3:
        if (h.tries == 0 && !savestate_take_load_completed()) break;
        ++h.tries;
        if (acquire(h.after_restored) || h.tries > 120) {
            h.matched_after_restore = matched();
            finish();
        }
        break;
    default:
        break;
    }
}

void write_findings() {
    std::ofstream out("hook.txt");
    auto put = [&](const char* name, const Acquired& a) {
        out << name << " " << a.ok << " " << a.image.kind << " " << a.image.origin_u << " " << a.image.origin_v << " "
            << a.image.span_u << " " << a.image.span_v << " " << a.image.width << " " << a.image.height << "\n";
    };
    put("first", g_hook.first);
    put("after_reset", g_hook.after_reset);
    put("after_refused", g_hook.after_refused);
    put("after_restored", g_hook.after_restored);
    put("after_fresh_load", g_hook.after_fresh_load);
    out << "seen";
    for (uint8_t b : g_hook.seen) out << " " << int(b);
    out << "\n";
    out << "matched " << g_hook.matched_before_load << " " << g_hook.matched_after_restore << "\n";
    out << "step " << g_hook.step << "\n";
    GpuHdTexturesDiag d{};
    gpu_hd_textures_get_diag(&d);
    out << "diag " << d.active << " " << d.draw_queries << " " << d.matched_draws << " " << d.ready_draws << " "
        << d.decoded_images << " " << (d.diagnostic ? d.diagnostic : "") << "\n";
}

[[noreturn]] void run_child(const fs::path& folder, Plan plan, const fs::path& game_toml, const fs::path& root,
                            int dumps, int slot = 0) {
    g_hook = Hook{};
    g_hook.slot = slot;
    g_hook.plan = plan;
    g_hook.root = root.string();
    g_hook.dumps = dumps;
    if (chdir(folder.c_str()) != 0) std::_Exit(90);
    std::freopen("stdout.txt", "w", stdout);
    std::freopen("stderr.txt", "w", stderr);
    std::vector<std::string> args = {"zendrel",    "--headless", "--bios", ZENDREL_OPENBIOS_IMAGE,
                                     "--game",     game_toml.string(), "--memcard-dir", (folder / "cards").string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int rc = SDL_main((int)args.size(), argv.data());
    std::ofstream("result.bin", std::ios::binary).write(reinterpret_cast<const char*>(g_psx_ram + kResult), 512);
    write_findings();
    std::fflush(stdout);
    std::exit(rc);
}

}  // namespace

// Marks of the pack's worker, from the program's own calls (the test program is
// linked with these wrapped): "decoding" once a worker starts a picture's
// decode, "decoded" when that decode returns, "stopped" when a pack is
// destroyed (its worker joined).
extern "C" bool __real__Z20texture_image_decodePKhmmR19DecodedTextureImageRNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEEPKSt6atomicIbE(
    const uint8_t* data, uint64_t size, uint64_t max_rgba_bytes, DecodedTextureImage& image, std::string& error,
    const std::atomic<bool>* stop);
extern "C" bool __wrap__Z20texture_image_decodePKhmmR19DecodedTextureImageRNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEEPKSt6atomicIbE(
    const uint8_t* data, uint64_t size, uint64_t max_rgba_bytes, DecodedTextureImage& image, std::string& error,
    const std::atomic<bool>* stop) {
    note_clock("decoding");
    const bool ok = __real__Z20texture_image_decodePKhmmR19DecodedTextureImageRNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEEPKSt6atomicIbE(
        data, size, max_rgba_bytes, image, error, stop);
    // "decoded": the clock at the return, whether a picture came out and
    // whether the worker had been told to stop by then.
    std::ofstream("decoded") << std::chrono::steady_clock::now().time_since_epoch().count() << " " << ok << " "
                             << (stop && stop->load()) << "\n";
    return ok;
}
extern "C" void __real__Z23hd_texture_pack_destroyP13HdTexturePack(HdTexturePack* pack);
extern "C" void __wrap__Z23hd_texture_pack_destroyP13HdTexturePack(HdTexturePack* pack) {
    __real__Z23hd_texture_pack_destroyP13HdTexturePack(pack);
    if (pack) note_clock("stopped");
}

// The mod runtime's VBlank entry, taken by this test to drive the run.
void mod_runtime_on_vblank() {
    Hook& h = g_hook;
    if (h.step == kDone) return;
    if (!h.configured) {
        // Headless start-up leaves the texture packs out: the session is
        // configured here, at the first VBlank, before the program runs.
        h.configured = true;
        char error[512] = "";
        if (!gpu_hd_textures_configure(h.root.c_str(), 1, h.dumps, error, sizeof error))
            std::fprintf(stderr, "ZENDREL_TEXTURES failed: %s\n", error);
        std::fflush(stdout);
        if (h.plan == Plan::LoadSlot) {
            // A fresh process loads the slot before the program has run: it
            // never sees the upload, so the draw can match only through the
            // slot's residency block.
            h.step = savestate_request_load(h.slot) ? kLoading3 : kDone;
            h.tries = 0;
            return;
        }
    }
    ++h.waited;
    if (h.plan == Plan::AskAndWait) {
        // Asks for the replacement every frame once the program draws, says so
        // once in "asked", and runs until the program is told to end.
        if (result_word(0) != kMagic || result_word(1) < 4) return;
        Acquired a;
        acquire(a);
        if (!h.ran) {
            h.ran = true;
            // Registered after the texture session came to be, so it runs
            // before the session is torn down on the way out.
            std::atexit(note_ending);
            std::ofstream("asked") << "1\n";
        }
        return;
    }
    if (h.step == kWaitDraws) {
        if (result_word(0) == kMagic && result_word(1) >= 4) h.step = kFirstMatch;
        else if (h.waited > 1800) finish();
        return;
    }
    if (h.plan == Plan::LoadSlot) {
        if (h.step == kLoading3) {
            if (h.tries == 0 && !savestate_take_load_completed()) return;
            if (acquire(h.after_fresh_load) || ++h.tries > 90) finish();
        }
        if (h.waited > 4000) finish();
        return;
    }
    step_save_and_load();
    if (h.waited > 4000) finish();
}

namespace {

std::string hex(uint32_t v) {
    char b[16];
    std::snprintf(b, sizeof b, "%x", v);
    return b;
}

void write_file(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(bytes.data(), (std::streamsize)bytes.size());
}

class HdRoad : public ::testing::Test {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "fast");
        folder = work_folder(std::string("hd_road_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The disc: SYSTEM.CNF and the program.
        const fs::path files = folder / "disc_files";
        fs::create_directories(files);
        write_text(files / "SYSTEM.CNF", "BOOT = cdrom:\\HDROAD.EXE;1\r\nTCB = 4\r\nEVENT = 10\r\nSTACK = 801FFF00\r\n");
        fs::copy_file(GUEST_PROGRAM_HD_TEXTURE_ROAD_EXE, files / "HDROAD.EXE");
        fs::copy_file(GUEST_PROGRAM_HD_TEXTURE_ROAD_EXE, folder / "HDROAD.EXE");
        iso = folder / "hd_road.iso";
        const RunResult r = run_program("/usr/bin/xorriso",
                                        {"-report_about", "SORRY", "-rockridge", "off", "-joliet", "off", "-outdev",
                                         "stdio:" + iso.string(), "-volid", "ZENDREL_HD", "-map", files.string(), "/",
                                         "-commit"},
                                        folder);
        ASSERT_EQ(r.exit_code, 0) << r.output;
        // The game: the program and the disc, fast boot, English; translations beside it.
        game_toml = folder / "game" / "game.toml";
        write_file(game_toml, "[game]\nname = \"texture road\"\nexe = \"" + (folder / "HDROAD.EXE").string() +
                                  "\"\ndisc = \"" + iso.string() +
                                  "\"\n\n[recompiler]\nseeds = \"seeds.txt\"\n\n[runtime]\nfast_boot = true\n"
                                  "language = \"en\"\n");
        // "ありがとう" becomes "THANKS".
        write_file(folder / "game" / "translations" / "road.toml",
                   "[[entry]]\nsrc_hex = \"82a082e882aa82c682a4\"\nen = \"THANKS\"\n");
        for (uint32_t i = 0; i < kSize * kSize; ++i) texture.push_back(texel(i));
    }
    std::vector<uint8_t> result() const { return read_bytes(folder / "result.bin"); }
    std::string findings() const { return read_text(folder / "hook.txt"); }
    std::vector<uint16_t> texture;
    fs::path folder, iso, game_toml;
};

// A replacement four times the upload's size: red follows x, green follows y.
std::string replacement_png() {
    std::vector<uint8_t> rgba(64 * 64 * 4);
    for (unsigned y = 0; y < 64; ++y)
        for (unsigned x = 0; x < 64; ++x) {
            uint8_t* p = &rgba[(y * 64 + x) * 4];
            p[0] = uint8_t(x * 4);
            p[1] = uint8_t(y * 4);
            p[2] = 0x5A;
            p[3] = 255;
        }
    return content_test::encode_png(64, 64, rgba);
}

struct Finding {
    int ok = -1, kind = 0, origin_u = 0, origin_v = 0, span_u = 0, span_v = 0, width = 0, height = 0;
};
Finding finding(const std::string& text, const std::string& name) {
    Finding f;
    const size_t at = text.find(name + " ");
    if (at == std::string::npos) return f;
    std::sscanf(text.c_str() + at + name.size(), "%d %d %d %d %d %d %d %d", &f.ok, &f.kind, &f.origin_u, &f.origin_v,
                &f.span_u, &f.span_v, &f.width, &f.height);
    return f;
}

}  // namespace

TEST_F(HdRoad, HashPackReplacesTheDrawnTextureAndSlotsCarryItsTracking) {
    const fs::path pack = folder / "pack";
    const uint32_t crc = hd_texture_crc32_words_le(texture.data(), texture.size());
    write_file(pack / (hex(crc) + "-0.png"), replacement_png());
    EXPECT_EXIT(run_child(folder, Plan::SaveAndLoad, game_toml, pack, 0),
                ::testing::ExitedWithCode(0), "");
    const std::string out = read_text(folder / "stdout.txt"), err = read_text(folder / "stderr.txt");
    const std::string f = findings();
    EXPECT_NE(out.find("quillomar: texture pack '" + pack.string() + "': 1 replacements, 0 ambiguous, 0 ignored\n"),
              std::string::npos)
        << out;
    const std::vector<uint8_t> r = result();
    ASSERT_GE(r.size(), 0x140u);
    ASSERT_EQ(le32(r.data()), kMagic) << out << err;
    EXPECT_NE(f.find("step 7\n"), std::string::npos) << f << err;

    // The draw's words start 4 words into the upload: the image begins 4 texels
    // before the page's u 0 and covers the upload's 16 x 16 texels.
    const Finding first = finding(f, "first");
    EXPECT_EQ(first.ok, 1) << f << err;
    EXPECT_EQ(first.kind, 1);
    EXPECT_EQ(first.origin_u, -4);
    EXPECT_EQ(first.origin_v, 0);
    EXPECT_EQ(first.span_u, 16);
    EXPECT_EQ(first.span_v, 16);
    EXPECT_EQ(first.width, 64);
    EXPECT_EQ(first.height, 64);

    // Tracking reset: no match; the residency of a state with one other VRAM
    // word is refused; slot 3's is taken and the draw matches without an upload.
    EXPECT_EQ(finding(f, "after_reset").ok, 0) << f;
    EXPECT_NE(err.find("savestate: slot 5 HD texture residency not restored (different pack or VRAM); replacements "
                       "resume on new uploads\n"),
              std::string::npos)
        << err;
    EXPECT_EQ(err.find("savestate: slot 4 HD texture residency not restored"), std::string::npos) << err;
    const Finding restored = finding(f, "after_restored");
    EXPECT_EQ(restored.ok, 1) << f << err;
    EXPECT_EQ(restored.origin_u, -4);
    EXPECT_EQ(restored.span_u, 16);
    EXPECT_EQ(restored.span_v, 16);
    EXPECT_EQ(le32(r.data() + 8), 0u) << "the guest is back before the word was changed";

    // The kernel call saw the full-width copy of the translation: "THANKS".
    EXPECT_NE(f.find("seen 130 115 130 103 130 96 130 109 130 106 130 114 0\n"), std::string::npos) << f;

    // Fresh processes load the slots: slot 3's block restores the tracking
    // (the draw matches with no upload in that process); slot 4 carries the
    // block of a VRAM that differs by one word and is refused.
    struct Load {
        int slot, matches;
    };
    for (const Load& l : {Load{3, 1}, Load{4, 0}}) {
        SCOPED_TRACE(l.slot);
        EXPECT_EXIT(run_child(folder, Plan::LoadSlot, game_toml, pack, 0, l.slot), ::testing::ExitedWithCode(0), "");
        const std::string e = read_text(folder / "stderr.txt"), g = findings();
        EXPECT_NE(e.find("savestate: LOADED slot " + std::to_string(l.slot + 1)), std::string::npos) << e;
        EXPECT_EQ(e.find("HD texture residency not restored") == std::string::npos, l.matches == 1) << e;
        const Finding fresh = finding(g, "after_fresh_load");
        EXPECT_EQ(fresh.ok, l.matches) << g << e;
        if (l.matches) {
            EXPECT_EQ(fresh.origin_u, -4);
            EXPECT_EQ(fresh.span_u, 16);
            EXPECT_EQ(fresh.span_v, 16);
        }
    }
}

// A pack whose replacement for the drawn texture is a 16 x 16 picture carrying
// 16 MB of compressed zeros after its rows, or 60 MB of empty deflate blocks
// ahead of them: with its decode under way, the program, told to end by
// SIGTERM, has its pack's worker stopped without finishing the inflating of
// data that no row needs: the pack is destroyed (its worker joined) after the
// program starts to end, and a decode still under way then returns without
// a picture (abandoned once told to stop, or refused by its bound). The order is read from marks the program writes
// (its exit handler, the decode's start and return, the pack destroyed); the
// whole end is awaited with a stuck guard only.
TEST_F(HdRoad, AProgramWhosePackHoldsACompressedBombEndsSoonAfterSigterm) {
    struct Case {
        const char* name;
        content_test::PngBomb where;
        size_t bytes;
    };
    const Case cases[] = {
        {"compressed zeros after the rows", content_test::PngBomb::data_after_rows, 16u << 20},
        {"empty blocks ahead of the rows", content_test::PngBomb::empty_blocks_before_rows, 60000000},
    };
    const fs::path pack = folder / "pack";
    const uint32_t crc = hd_texture_crc32_words_le(texture.data(), texture.size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* mark : {"asked", "decoding", "decoded", "ending", "stopped"}) fs::remove(folder / mark);
        write_file(pack / (hex(crc) + "-0.png"), content_test::png_with_deflate_bomb(16, 16, c.where, c.bytes));
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) run_child(folder, Plan::AskAndWait, game_toml, pack, 0);
        int status = 0;
        bool ended = false;
        const auto reaped = [&] {
            if (!ended && waitpid(child, &status, WNOHANG) == child) ended = true;
            return ended;
        };
        const auto wait_until = [&](auto done, int seconds) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
            while (!done() && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return done();
        };
        const auto stuck = [&](const char* awaited) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return std::string("stuck: ") + awaited + " did not come in two minutes\n" + read_text(folder / "stderr.txt");
        };
        // The program asks for the replacement, and the worker starts its decode.
        if (!wait_until([&] { return reaped() || (fs::exists(folder / "asked") && fs::exists(folder / "decoding")); },
                        120))
            FAIL() << stuck("the worker's decode of the picture");
        ASSERT_FALSE(ended) << "the program asked for the replacement and still runs\n"
                            << read_text(folder / "stderr.txt");
        ASSERT_EQ(kill(child, SIGTERM), 0);
        if (!wait_until(reaped, 120)) FAIL() << stuck("the program's end after SIGTERM");
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        long long ending = 0, stopped = 0;
        std::ifstream(folder / "ending") >> ending;
        std::ifstream(folder / "stopped") >> stopped;
        ASSERT_NE(ending, 0) << "the program started to end";
        ASSERT_NE(stopped, 0) << "the pack was destroyed on the way out";
        ASSERT_GE(stopped, ending) << "the pack is destroyed after the program starts to end";
        // The worker did not finish the picture's inflating after the end
        // began: its decode either returned before, or returned without a
        // picture (abandoned at its next read or row once told to stop, or
        // refused by the bound on what no row needs).
        long long decoded = 0;
        int picture = -1, told = -1;
        std::ifstream(folder / "decoded") >> decoded >> picture >> told;
        ASSERT_NE(decoded, 0) << "the decode returned before the pack was destroyed";
        EXPECT_LE(decoded, stopped);
        if (decoded > ending) {
            EXPECT_EQ(picture, 0) << "a decode that outlives the end's start leaves its inflating unfinished (told to "
                                     "stop: "
                                  << told << ")";
        }
    }
}
