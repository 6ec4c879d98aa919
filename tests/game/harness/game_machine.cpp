#include "harness/game_machine.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "runtime/cpu/guest_hooks.h"
#include "runtime/dispatch/dirty_ram.h"
#include "runtime/memory/memory.h"

namespace game_test {

MmioScript g_mmio;

// With {5, 7} queued, reads give 5, then 7 each time after, because the last element is never
// popped.
u32 MmioScript::read(u32 address) {
    auto it = answers.find(address);
    if (it == answers.end() || it->second.empty()) return 0;
    const u32 v = it->second.front();
    if (it->second.size() > 1) it->second.pop_front();
    return v;
}

// Read once per process. A file that cannot be opened yields an empty vector, which the size
// assertion in reset_game reports.
const std::vector<u8>& standin_exe() {
    static const std::vector<u8> exe = [] {
        std::ifstream f(ZENDREL_STANDIN_EXE, std::ios::binary);
        return std::vector<u8>((std::istreambuf_iterator<char>(f)), {});
    }();
    return exe;
}

namespace {

constexpr u32 kLoad = 0x80010000u, kBssLo = 0x8007B8D8u, kBssHi = 0x8009EB58u;

GameMachine* s_machine = nullptr;
std::map<u32, GameMachine::Play> s_plays;  // physical callee -> play
// Only a key's presence counts; the stored bool is not consulted.
std::map<u32, bool> s_watched;             // physical callee -> recorded

// The stepper sits in the dispatcher's hook for every target: a watched
// callee's entry is recorded; a played one returns to ra at once.
int stepper_hook(CPUState* ctx, u32 phys);

}  // namespace

void GameMachine::SetUp() { reset_game(); }

// The hook and tables are globals that outlive the fixture, and the plays may capture a test's
// locals.
void GameMachine::TearDown() {
    g_psx_bios_hle_hook = nullptr;
    s_machine = nullptr;
    s_plays.clear();
    s_watched.clear();
}

void GameMachine::reset_game() {
    reset();
    const std::vector<u8>& exe = standin_exe();
    ASSERT_GT(exe.size(), 0x800u) << "stand-in executable " << ZENDREL_STANDIN_EXE;
    u32 size;
    std::memcpy(&size, &exe[0x1C], 4);
    // The file must be exactly the 0x800-byte header plus the text: a size field of 0x1000 needs
    // 0x1800 bytes.
    ASSERT_EQ(size, exe.size() - 0x800u);
    std::memcpy(g_psx_ram + (kLoad & 0x1FFFFFu), exe.data() + 0x800, size);
    std::memset(g_psx_ram + (kBssLo & 0x1FFFFFu), 0, kBssHi - kBssLo);
    // The reference the text guard compares with: the executable's text.
    static std::vector<u8> reference;
    reference.assign(exe.begin() + 0x800, exe.end());
    dirty_ram_register_text_image(kLoad & 0x1FFFFFFFu, reference.data(), (u32)reference.size());
    ASSERT_EQ(dirty_ram_text_image_registered(), 1) << "the text guard takes the stand-in text";
    g_mmio = MmioScript{};
    calls.clear();
    entered.clear();
    s_plays.clear();
    s_watched.clear();
    s_machine = this;
    // A failed ASSERT above returns early, so this is reached only with the text loaded and
    // registered.
    g_psx_bios_hle_hook = stepper_hook;
}

void GameMachine::play(u32 callee, Play fn) {
    s_plays[callee & 0x1FFFFFFFu] = std::move(fn);
    // Needed because stepper_hook looks in s_watched first and would pass over a play not listed
    // there.
    s_watched[callee & 0x1FFFFFFFu] = true;
}

// Does not remove a play set earlier for the same callee, which would still be played.
void GameMachine::let_run(u32 callee) { s_watched[callee & 0x1FFFFFFFu] = true; }

u32 GameMachine::run(u32 entry, std::vector<u32> args, std::vector<u32> stack) {
    ctx.gpr[29] = 0x801FFF00u;
    for (size_t i = 0; i < args.size() && i < 4; ++i) ctx.gpr[4 + i] = args[i];
    // The first 16 bytes at sp are the calling convention's home slots for a0-a3, so stack[0]
    // lands at 0x801FFF10.
    for (size_t i = 0; i < stack.size(); ++i) poke32(ctx.gpr[29] + 16 + 4 * (u32)i, stack[i]);
    call(entry);
    return ctx.gpr[2];
}

u32 GameMachine::every_block_end(const std::string& what, const std::function<void()>& setup,
                                 const std::function<void()>& go, const std::function<std::string()>& result) {
    setup();
    // Cleared after setup so that only polls made by go are counted; k therefore numbers the same
    // polls in each run.
    bios_test::g_block_ends = bios_test::BlockEnds{};
    go();
    const u32 n = bios_test::g_block_ends.count;
    const std::string straight = result();
    EXPECT_GT(n, 0u) << what << ": no block end was polled";
    u32 left = 0;
    for (u32 k = 1; k <= n; ++k) {
        setup();
        bios_test::g_block_ends = bios_test::BlockEnds{};
        bios_test::g_block_ends.leave_at = k;
        go();
        if (bios_test::g_block_ends.left_at != 0) ++left;
        EXPECT_EQ(result(), straight) << what << ": left at block end " << k << " of " << n << " (continuing at 0x"
                                      << std::hex << bios_test::g_block_ends.left_at << ")";
    }
    return n;
}

std::vector<u8> GameMachine::bytes_at(u32 a, u32 n) const {
    std::vector<u8> out(n);
    for (u32 i = 0; i < n; ++i) out[i] = ram8(a + i);
    return out;
}

std::string GameMachine::text_at(u32 a) const {
    std::string s;
    for (u32 i = 0; i < 4096; ++i) {
        const u8 c = ram8(a + i);
        if (c == 0) break;
        s.push_back((char)c);
    }
    return s;
}

namespace {

int stepper_hook(CPUState* ctx, u32 phys) {
    if (!s_machine) return 0;
    auto w = s_watched.find(phys);
    if (w == s_watched.end()) return 0;
    GuestCall c{};
    // Calls through any address segment are recorded alike: physical 0x000280AC becomes
    // 0x800280AC.
    c.callee = 0x80000000u | phys;
    for (u32 i = 0; i < 4; ++i) c.a[i] = ctx->gpr[4 + i];
    for (u32 i = 0; i < 4; ++i) c.stack[i] = psx_read_word(ctx->gpr[29] + 16 + 4 * i);
    // Recorded before the callee runs, so the arguments are as passed and a caller precedes its
    // nested calls.
    s_machine->calls.push_back(c);
    s_machine->entered.push_back({c.callee, ctx->gpr[31]});
    auto p = s_plays.find(phys);
    if (p == s_plays.end()) return 0;
    p->second(*s_machine);
    return 1;  // the dispatcher returns to ra
}

}  // namespace

}  // namespace game_test
