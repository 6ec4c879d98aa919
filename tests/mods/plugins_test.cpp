// The plug-in interface: registration, activation and the plug-in context,
// options and resources, the hook tables on the real dispatcher, guest memory
// and counters, texture banks, the SPU and GPU uploads, and the built-ins.
// Test plug-ins register from static constructors here, as plug-ins do.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/gpu_hd_textures.h"
#include "devices/spu/spu.h"
#include "debug/crash/crash_report.h"
#include "gpu/gpu_state.h"
#include "devices/sio/mod_pad.h"
#include "host/input/local_mouse.h"
#include "host/menus/frontend_settings.h"
#include "mod_test_util.h"
#include "mods/plugin_registry.h"
#include "mods/plugins/plugin_context.h"
#include "mods/plugins/texture_banks.h"
#include "mods/psx_mod.h"
#include "runtime/cpu/cpu_state.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/services/interp_services.h"
#include "runtime/services/neighbour_services.h"
#include "runtime/memory/memory.h"

using namespace QuillomarV4;
using namespace mod_test;

namespace {

// What the test plug-ins saw.
std::vector<std::string> g_seen;
// The CPU state that foreign_finish passes on in place of the one it was called with; a test sets
// it before firing the hook.
CPUState* g_foreign_cpu = nullptr;
// Starts at -1, a value that is neither success nor refusal, so a 0 shows that the hook ran and
// was refused.
int g_finish_result = -1;

// The query names no package or feature: it answers for the plug-in whose callback is running.
// Both features of kManifest have a "colour", so red or blue in the log tells whose context was in
// force.
std::string current_option(const char* name) {
    char value[64];
    return psx_mod_current_option_value(name, value, sizeof value) ? value : "<none>";
}

// "test.one" activates, reads its option, fires a nested hook of "test.two"
// and reads its option again.
void one_activate() {
    g_seen.push_back("one:" + current_option("colour"));
    CPUState cpu{};
    cpu.gpr[31] = 0x80001234u;
    // Fires a hook from inside an activation callback on purpose: the context has to change to
    // "test.two" and then back, or the second reading of "colour" would give blue.
    psx_mod_function_entry(&cpu, 0x80030000u);
    g_seen.push_back("one:" + current_option("colour"));
}
void two_entry(CPUState*, uint32_t) { g_seen.push_back("two:" + current_option("colour")); }
void one_vblank() { g_seen.push_back("vblank"); }
void one_savestate() { g_seen.push_back("savestate"); }

// Two plug-ins on one function: A finishes it, so B never runs.
void a_entry(CPUState* cpu, uint32_t) {
    g_seen.push_back("A");
    // Register 2 carries a MIPS function's return value; a finishing hook has to set it itself,
    // since the original body does not run.
    cpu->gpr[2] = 0x1234;
    psx_mod_finish_function(cpu);
}
// Registered at two addresses for opposite results: at 0x80040000 it must stay out of the log,
// because A finishes the function, and at 0x80050000 it must appear after the filter.
void b_entry(CPUState*, uint32_t) { g_seen.push_back("B"); }
int zero_filter(CPUState*, uint32_t) {
    g_seen.push_back("filter");
    return 0;
}
void foreign_finish(CPUState*, uint32_t) { g_finish_result = psx_mod_finish_function(g_foreign_cpu); }
// std::to_string writes the address in decimal.
void instruction_hook(CPUState*, uint32_t address) { g_seen.push_back("insn@" + std::to_string(address)); }
void guest_function(CPUState* cpu, uint32_t) { cpu->gpr[2] = 0x77; }

// Registering makes the ids known and nothing more; a hook runs once a committed plan names its
// plug-in. For 0x80040000, "test.a" stands before "test.b" both here and in the plan of the hook
// test, so the expected order does not depend on which of the two decides.
const bool g_registered = [] {
    psx_mod_register_activation_plugin("test.one", one_activate);
    psx_mod_register_vblank_plugin("test.one", one_vblank);
    psx_mod_register_savestate_plugin("test.one", one_savestate);
    psx_mod_register_function_entry_plugin("test.two", 0x80030000u, two_entry);
    psx_mod_register_function_entry_plugin("test.a", 0x80040000u, a_entry);
    psx_mod_register_function_entry_plugin("test.b", 0x80040000u, b_entry);
    psx_mod_register_function_filter_plugin("test.a", 0x80050000u, zero_filter);
    psx_mod_register_function_entry_plugin("test.b", 0x80050000u, b_entry);
    psx_mod_register_function_entry_plugin("test.foreign", 0x80060000u, foreign_finish);
    psx_mod_register_instruction_plugin("test.insn", 0x80070000u, 0x24020001u, instruction_hook);
    psx_mod_register_guest_function_plugin("test.guest", 0x8F000000u, guest_function);
    psx_mod_register_savestate_plugin("test.quiet", one_savestate);
    return true;
}();

// Both features have an option "colour" with different defaults, which lets the tests tell the
// contexts apart. The resource gives neither size nor hash, which makes it file-only, and "empty"
// has an empty text as its one valid choice.
const char* kManifest = R"(format_version = 9
id = "pk"
version = "1.0.0"
name = "Plug-in package"

[[target]]
game_id = "GAME"

[[feature]]
id = "one"
name = "One"
default_enabled = true

[[feature]]
id = "two"
name = "Two"
default_enabled = true

[[option]]
feature = "one"
id = "colour"
label = "Colour"
type = "choice"
default = "red"
choice = [{ value = "red", label = "Red" }, { value = "", label = "None" }]

[[option]]
feature = "two"
id = "colour"
label = "Colour"
type = "choice"
default = "blue"
choice = [{ value = "blue", label = "Blue" }]

[[option]]
feature = "two"
id = "empty"
label = "Empty"
type = "choice"
default = ""
choice = [{ value = "", label = "Nothing" }]

[[resource]]
feature = "one"
id = "art"
label = "Artwork"
default = "art.png"

[[plugin]]
feature = "one"
id = "test.one"

[[plugin]]
feature = "two"
id = "test.two"
)";

// Initialises the runtime on a mods root with the package, commits a plan
// for a small disc and activates its plug-ins.
void commit_package(const fs::path& dir) {
    // The package is complete on disk before the runtime is initialised on this root.
    const fs::path root = dir / "mods";
    write_text(root / "installed" / "pk" / "1.0.0" / "manifest.toml", kManifest);
    write_text(root / "installed" / "pk" / "1.0.0" / "art.png", "png");
    std::string error;
    ASSERT_TRUE(mod_runtime_initialize(root, "GAME", 0, "", &error)) << error;
    write_text(dir / "disc.iso", std::string(4096, 'x'));
    ASSERT_TRUE(mod_runtime_commit(dir / "disc.iso", &error, true)) << error;
    // Checked before the plug-in count, so that a rejected manifest is reported by its own text.
    // The message after << is evaluated when the assertion fails, so element 0 is not touched
    // while the list is empty.
    ASSERT_TRUE(state().manager.ignored_manifests.empty()) << state().manager.ignored_manifests[0];
    ASSERT_EQ(state().committed_plan.plugins.size(), 2u);
}

// A committed plan naming `ids` (one package, one feature each), activated.
void activate_plan(const std::vector<std::string>& ids) {
    // Writes the plan straight into the runtime state, with no manifest or disc behind it. The
    // state is shared by the tests of the process, so the plan is replaced as a whole and the
    // own-view flag is cleared, whatever an earlier test left there.
    RuntimeMods& s = state();
    s.initialized = true;
    s.own_view_plan = false;
    s.committed_plan = ModResolution();
    s.committed_plan.ok = true;
    // The three flags are the local-view, input and host-output roles; none is set, so these are
    // plain plug-ins.
    for (const std::string& id : ids) s.committed_plan.plugins.push_back({id, "pk", id, false, false, false});
    mod_runtime_activate_plugins();
}

}  // namespace

TEST(ModPluginRecords, IdsAndRegistrationRules) {
    // The cases put the length limit at 96 characters and refuse a dot at either end, capitals and
    // spaces. Accepted ids stay registered for the process but do nothing, as no plan names them.
    struct Case {
        std::string id;
        int accepted;
    } cases[] = {{"a", 1},     {"1-2", 1},         {"x.y_z", 1}, {"", 0},   {".a", 0},
                 {"a.", 0},    {"Abc", 0},         {"a b", 0},   {std::string(96, 'q'), 1},
                 {std::string(97, 'q'), 0}};
    for (const Case& c : cases)
        EXPECT_EQ(psx_mod_register_vblank_plugin(c.id.c_str(), one_vblank), c.accepted) << c.id.size() << c.id;
    EXPECT_EQ(psx_mod_register_vblank_plugin(nullptr, one_vblank), 0);
    // The id already has one_activate, and a second activation callback is refused even though it
    // is another function.
    EXPECT_EQ(psx_mod_register_activation_plugin("test.one", one_vblank), 0) << "a second activation callback";
    // "test.quiet" has nothing but a savestate callback: it counts as registered, yet the list of
    // ids below leaves it out.
    EXPECT_TRUE(mod_plugin_registered("test.quiet"));
    const std::vector<std::string> ids = mod_registered_plugin_ids();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "test.quiet"), 0);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "test.one"), 1);
}

TEST(ModPluginActivation, ContextOptionsResourcesAndNesting) {
    const fs::path dir = work_folder();
    commit_package(dir);
    // The hook tables are built after the activation callbacks, so the nested
    // hook runs in the second activation, on the first one's tables.
    mod_runtime_activate_plugins();
    // Drops what the earlier activations logged. In the one that follows, "test.one" reads red,
    // its nested entry at 0x80030000 lets "test.two" read blue, and red comes back once the hook
    // has returned.
    g_seen.clear();
    mod_runtime_activate_plugins();
    EXPECT_EQ(g_seen, (std::vector<std::string>{"one:red", "two:blue", "one:red"}));
    EXPECT_EQ(state().current_plugin, nullptr);

    // Explicit ids: the buffer must hold the value and its NUL.
    struct Case {
        // "red" needs four bytes: with 3 the call fails and empties the buffer, with 4 it
        // succeeds. Size 0 leaves the buffer untouched, so "?" stays. An option whose value is
        // empty gives the same answer as a missing one.
        const char* feature;
        const char* option;
        uint32_t size;
        int result;
        const char* value;
    } cases[] = {{"one", "colour", 3, 0, ""}, {"one", "colour", 4, 1, "red"}, {"two", "empty", 16, 0, ""},
                 {"two", "missing", 16, 0, ""}, {"one", "colour", 0, 0, "?"}};
    for (const Case& c : cases) {
        char out[16] = "?";
        EXPECT_EQ(psx_mod_option_value("pk", c.feature, c.option, out, c.size), c.result) << c.option << c.size;
        EXPECT_STREQ(out, c.value) << c.option << c.size;
    }

    // Outside a callback the current queries answer 0; inside, a file-only
    // resource has a path but no bytes.
    char path[512] = "?";
    // Both start at 1, so the zeros compared further down must have been written by the failing
    // call.
    uint64_t data = 1, size = 1;
    EXPECT_EQ(psx_mod_current_option_value("colour", path, sizeof path), 0);
    EXPECT_EQ(psx_mod_current_resource_path("art", path, sizeof path), 0);
    EXPECT_STREQ(path, "");
    {
        // Stands for a running callback of "test.one", whose feature owns the resource "art". The
        // block ends the scope, so the checks after it run without a context again.
        PluginContextScope context(&state().committed_plan.plugins[0], nullptr);
        EXPECT_EQ(psx_mod_current_resource_path("art", path, sizeof path), 1);
        EXPECT_EQ(fs::path(path).filename(), "art.png");
        EXPECT_EQ(psx_mod_current_resource_bytes("art", &data, &size), 0);
        EXPECT_EQ(data, 0u);
        EXPECT_EQ(size, 0u);
        // Same letters, other case: resource ids are compared exactly.
        EXPECT_EQ(psx_mod_current_resource_path("Art", path, sizeof path), 0);
    }

    // VBlank: counted always; under an own-view plan no callback runs.
    g_seen.clear();
    // The counter runs on for the whole process, so the test compares a difference and not the
    // count itself.
    const uint64_t before = g_mod_vblanks;
    mod_runtime_on_vblank();
    // From here the VBlank is still counted but the callback is skipped, which makes two counts
    // and one log entry.
    state().own_view_plan = true;
    mod_runtime_on_vblank();
    state().own_view_plan = false;
    EXPECT_EQ(g_mod_vblanks - before, 2u);
    EXPECT_EQ(g_seen, std::vector<std::string>{"vblank"});

    // After a savestate restore the savestate callback runs.
    g_seen.clear();
    mod_runtime_on_savestate_loaded();
    EXPECT_EQ(g_seen, std::vector<std::string>{"savestate"});
}

// A callback that leaves by an exception gets the caller's context back.
TEST(ModPluginActivation, ContextRestoredWhenACallbackThrows) {
    activate_plan({"test.one"});
    const ModResolution::Plugin* outer = &state().committed_plan.plugins[0];
    PluginContextScope context(outer, nullptr);
    try {
        // Sets the current plug-in to null, so the context is really different when the exception
        // leaves the block. Unwinding runs the destructor, and that must put `outer` back.
        PluginContextScope inner(nullptr, nullptr);
        throw 1;
    } catch (int) {
    }
    // Compared while the outer scope is still alive; its own end would change the current plug-in
    // again.
    EXPECT_EQ(state().current_plugin, outer);
}

TEST(ModPluginActivation, WithoutAPlanStillResetsRamRequestAndHdSession) {
    const fs::path dir = work_folder();
    fs::create_directories(dir / "pack");
    char error[256] = {0};
    // The texture folder and the 8 MB request are set up before the activation, so that it has
    // something to reset; without them the checks would pass on the defaults.
    ASSERT_EQ(gpu_hd_textures_configure((dir / "pack").c_str(), 1, 0, error, sizeof error), 1) << error;
    psx_mod_set_main_ram_8mb(1);
    // Initialised but not committed, so the activation below runs with no plan.
    ASSERT_TRUE(mod_runtime_initialize(dir / "mods", "GAME", 0, "", nullptr));
    mod_runtime_activate_plugins();
    // The size request takes effect at this call, so the RAM size is read after it: 0x200000
    // bytes, the 2 MB of the console, and not the 8 MB asked for above.
    psx_ram_apply_size_request();
    EXPECT_EQ(g_psx_ram_size, 0x200000u);
    GpuHdTexturesDiag diag{};
    gpu_hd_textures_get_diag(&diag);
    // Null and an empty text both count as no folder.
    EXPECT_TRUE(!diag.root || !diag.root[0]);
    // One sum covers the entry hooks, the guest functions and the instruction hooks.
    EXPECT_EQ(g_psx_mod_function_entry_hooks + g_psx_mod_guest_functions + g_psx_mod_instruction_hooks, 0);
}

TEST(ModPluginHooks, EntryFilterFinishAndGuestFunctions) {
    // Count 0: nothing runs.
    activate_plan({});
    CPUState cpu{};
    cpu.gpr[31] = 0x80001000u;
    g_seen.clear();
    // "test.a" is registered at this address, but the empty plan leaves the tables without it.
    EXPECT_EQ(psx_mod_function_entry(&cpu, 0x80040000u), 0);
    EXPECT_TRUE(g_seen.empty());

    // A then B at one address: A finishes, B never runs, pc = r31.
    activate_plan({"test.a", "test.b", "test.foreign", "test.guest"});
    // 0xA0040000 is the uncached mirror of 0x80040000, where the hooks are registered: both are
    // physical 0x00040000, so the lookup has to ignore the segment. The result 1 tells the caller
    // to skip the body.
    EXPECT_EQ(psx_mod_function_entry(&cpu, 0xA0040000u), 1);
    EXPECT_EQ(g_seen, std::vector<std::string>{"A"});
    EXPECT_EQ(cpu.pc, 0x80001000u);
    EXPECT_EQ(cpu.gpr[2], 0x1234u);
    // No hook may count as active once the entry has returned, also when it was finished early.
    EXPECT_EQ(psx_mod_function_entry_active(), 0);

    // A filter returning 0 lets the next hook run and the body run.
    g_seen.clear();
    // Cleared because the finished call above left the return address here.
    cpu.pc = 0;
    EXPECT_EQ(psx_mod_function_entry(&cpu, 0x80050000u), 0);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"filter", "B"}));

    // Finishing with another CPU state is refused.
    CPUState other{};
    g_foreign_cpu = &other;
    // The refusal has two signs: the entry returns 0, so the body still runs, and g_finish_result
    // has gone from -1 to 0.
    EXPECT_EQ(psx_mod_function_entry(&cpu, 0x80060000u), 0);
    EXPECT_EQ(g_finish_result, 0);

    // The dispatcher runs a guest function and returns to r31.
    cpu.gpr[2] = 0;
    cpu.gpr[31] = 0;
    // Goes through the dispatcher, not the hook entry. Register 2 was cleared just before, so 0x77
    // can only come from guest_function.
    psx_dispatch_impl(&cpu, 0x8F000000u, 0);
    EXPECT_EQ(cpu.gpr[2], 0x77u);
}

TEST(ModPluginHooks, GuestFunctionAndInstructionRegistration) {
    // Guest functions live in the physical window from 0x0F000000 up to 0x10000000, in whichever
    // segment they are named. Instruction hooks have to lie in the first 8 MB: 0x807FFFFC is the
    // last word below 0x800000 and 0x80800000 is already outside.
    struct Case {
        bool guest;
        uint32_t address;
        int accepted;
    } cases[] = {
        {true, 0x8EFFFFFCu, 0},  // the last word below the window
        {true, 0x90000000u, 0},  // physical 0x10000000
        {true, 0x0F000000u, 0},  // the window's first word, taken through another segment
        {true, 0xAF000004u, 1},
        {true, 0x8F000006u, 0},  // not word-aligned
        {false, 0x807FFFFCu, 1},
        {false, 0x80800000u, 0},
        {false, 0x80700002u, 0},
    };
    for (const Case& c : cases) {
        // The accepted entries stay registered under "test.rules" but do not run, because no plan
        // names that id.
        const int r = c.guest ? psx_mod_register_guest_function_plugin("test.rules", c.address, guest_function)
                              : psx_mod_register_instruction_plugin("test.rules", c.address, 0, instruction_hook);
        EXPECT_EQ(r, c.accepted) << std::hex << c.address;
    }
}

TEST(ModPluginHooks, InstructionHookFallsSilentOverAModWrite) {
    activate_plan({"test.insn"});
    CPUState cpu{};
    // The hook is registered for the word 0x24020001, so guest memory has to hold it before the
    // first call.
    psx_write_word(0x80070000u, 0x24020001u);
    g_seen.clear();
    psx_mod_instruction(&cpu, 0x80070000u, 0x24020001u);
    EXPECT_EQ(g_seen.size(), 1u);
    psx_mod_write_code_word(0x80070000u, 0x24020002u);  // patched
    // The caller passes the old word again, so the silence comes from the changed guest memory and
    // not from the argument.
    psx_mod_instruction(&cpu, 0x80070000u, 0x24020001u);
    EXPECT_EQ(g_seen.size(), 1u);
}

TEST(ModPluginMemory, HostOutputPeeksCountersAndAllocation) {
    // A value with four different bytes. Guest memory is little-endian, so the byte at offset 3 is
    // 0xAA and the half-word at offset 2 is 0xAABB.
    psx_write_word(0x80000000u, 0xAABBCCDDu);
    activate_plan({"test.one"});
    state().own_view_plan = true;
    // Raises the depth by hand, as a running host output would. It must be lowered again below,
    // because it outlives the test; for that reason the checks in between are EXPECTs, as a failed
    // ASSERT would leave it raised.
    ++host_output_depth();
    EXPECT_EQ(psx_mod_host_output_scope(), 1);
    EXPECT_EQ(psx_mod_read_byte(0x80000003u), 0xAAu);
    EXPECT_EQ(psx_mod_read_half(0x80000002u), 0xAABBu);
    EXPECT_EQ(psx_mod_read_word(0x1F801070u), 0u) << "MMIO reads as 0";
    psx_mod_write_word(0x80000000u, 1);
    // The same allocation succeeds after the scope, and so does the bank definition, so both
    // refusals are due to the scope and not to the arguments.
    EXPECT_EQ(psx_mod_alloc_guest_memory(16, 4), 0u);
    const uint16_t texel = 0x7FFF;
    EXPECT_EQ(psx_mod_define_texture_bank(9, &texel, 1, 1), 0);
    EXPECT_EQ(psx_mod_spu_upload(0x1000, 0x80000000u, 4, 1), 0);
    EXPECT_EQ(psx_mod_psyq_load_image(0, 0, 1, 1, 0x80000000u), 0);
    CPUState cpu{};
    EXPECT_EQ(psx_mod_call_guest(&cpu, 0x80001000u, 0x80001004u, 0, 0, 0, 0), 0u);
    --host_output_depth();
    state().own_view_plan = false;
    // Read after the scope has ended: the write of 1 was dropped, not delayed.
    EXPECT_EQ(psx_read_word(0x80000000u), 0xAABBCCDDu);
    // An alignment of 3 is no power of two.
    EXPECT_EQ(psx_mod_alloc_guest_memory(16, 3), 0u);
    EXPECT_NE(psx_mod_alloc_guest_memory(16, 4), 0u);
    // Bank 9 can still be defined, so the refused call inside the scope left nothing behind.
    EXPECT_EQ(psx_mod_define_texture_bank(9, &texel, 1, 1), 1);

    // Counters: equal texts are one; the 129th name overflows.
    const char* names[128];
    uint64_t values[128], stamps[128], overflow = 0;
    // Other tests of the process may have added counters already, so the next free place is asked
    // for first and used as the index of "test.counter" below.
    const int in_use = psx_mod_counters_snapshot(names, values, stamps, 128, &overflow);
    // Two arrays with equal text at different addresses: counters are found by their text, not by
    // the pointer.
    char first[] = "test.counter", again[] = "test.counter";
    psx_mod_counter_add(first, 2);
    psx_mod_counter_add(again, 3);
    std::vector<std::string> extra;
    // Fills the table one name too far. With in_use at 0, "test.counter" and 128 further names
    // make 129, so the last does not fit and its 5 goes to the overflow; other starting counts
    // give the same total.
    for (int i = in_use + 1; i < 129; ++i) extra.push_back("test.extra." + std::to_string(i));
    for (const std::string& n : extra) psx_mod_counter_add(n.c_str(), 5);
    // A name already in the table still counts when the table is full: 2 + 3 + 1 gives the 6
    // checked at the end.
    psx_mod_counter_add(first, 1);
    // Without arrays the call still returns the number of counters and fills in the overflow.
    EXPECT_EQ(psx_mod_counters_snapshot(nullptr, nullptr, nullptr, 0, &overflow), 128);
    EXPECT_EQ(overflow, 5u);
    ASSERT_EQ(psx_mod_counters_snapshot(names, values, stamps, 128, nullptr), 128);
    EXPECT_STREQ(names[in_use], "test.counter");
    EXPECT_EQ(values[in_use], 6u);
}

TEST(ModPluginBanks, TextureBanksAndPackets) {
    const std::vector<uint16_t> pixels(4 * 2, 0x1234);
    // The first number that does not fit into 16 bits.
    EXPECT_EQ(psx_mod_define_texture_bank(0x10000u, pixels.data(), 4, 2), 0);
    EXPECT_EQ(psx_mod_define_texture_bank(7, pixels.data(), 4, 2), 1);
    EXPECT_EQ(psx_mod_define_texture_bank(7, pixels.data(), 4, 2), 1) << "identical again";
    std::vector<uint16_t> changed = pixels;
    // One changed bit is enough for a refusal. A defined bank is fixed: defining it again succeeds
    // with the same pixels and fails with others.
    changed[5] ^= 1;
    EXPECT_EQ(psx_mod_define_texture_bank(7, changed.data(), 4, 2), 0);
    int w = 0, h = 0;
    ASSERT_NE(mod_texture_bank_pixels(7, &w, &h), nullptr);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 2);

    // A packet in a texture-packet block: its bank without a precision tag.
    const uint32_t packet = psx_mod_alloc_texture_packet_memory(80, 4);
    ASSERT_NE(packet, 0u);
    // The command byte 0x34 is a shaded textured triangle, a packet of nine words. The bank
    // travels in the otherwise unused top byte of a later colour word: 0x07 in word 3 gives bank
    // 7, defined above.
    uint32_t words[9] = {0x34000000u, 0, 0, 0x07000000u, 0, 0, 0x00000000u, 0, 0};
    for (int i = 0; i < 9; ++i) psx_write_word(packet + 4 * (uint32_t)i, words[i]);
    EXPECT_EQ(mod_texture_packet_bank(packet, words, 9), 7u);
    float weights[3], positions[6];
    // The block was allocated but no precision data was stored for the packet, so the query
    // answers false and the packet still has its bank.
    EXPECT_FALSE(mod_texture_packet_precision(packet, weights, positions));
    EXPECT_EQ(psx_mod_alloc_texture_packet_memory(39, 4), 0u);
}

TEST(ModPluginDevices, SpuUploadLeavesDmaWriteModeAndImageUploads) {
    psx_write_word(0x80010000u, 0x11223344u);
    ASSERT_EQ(psx_mod_spu_upload(0x1000, 0x80010000u, 16, 0), 1);
    // Bits 4 and 5 of SPUCNT hold the transfer mode, and 0x20 is DMA write. The last argument
    // decides what stays behind: 0 leaves that mode on, 1 sets it back to stop.
    EXPECT_EQ(spu_read(0x1F801DAAu) & 0x30u, 0x20u);
    ASSERT_EQ(psx_mod_spu_upload(0x1000, 0x80010000u, 16, 1), 1);
    EXPECT_EQ(spu_read(0x1F801DAAu) & 0x30u, 0u);
    // The upload that succeeded above with its SPU address moved by one byte.
    EXPECT_EQ(psx_mod_spu_upload(0x1001, 0x80010000u, 16, 1), 0);

    // GP1 0x04000002 (DMA to GP0) follows an image of more than 30 pixels.
    struct Case {
        // 5 x 6 is exactly 30 pixels and leaves the direction at 0; 31 x 1 is one more and leaves
        // it at 2.
        uint32_t width, height, direction;
    } cases[] = {{5, 6, 0}, {31, 1, 2}};
    for (const Case& c : cases) {
        ASSERT_EQ(psx_mod_psyq_load_image(0, 0, c.width, c.height, 0x80010000u), 1);
        // Bits 29 and 30 of GPUSTAT hold the DMA direction.
        EXPECT_EQ((gpu_read_gpustat() >> 29) & 3u, c.direction) << c.width << "x" << c.height;
    }
    EXPECT_EQ(psx_mod_psyq_load_image(0, 0, 0, 6, 0x80010000u), 0);
}

TEST(ModPluginBuiltins, InternalResolution) {
    // `request` is the stored value after the call, so the cases build on one another: 8193 is
    // refused and 8192 stays. 0 lies below the minimum of 120 but is accepted and clears the
    // request.
    struct Case {
        uint32_t lines;
        int result;
        int request;
    } cases[] = {{119, 0, 0}, {120, 1, 120}, {8192, 1, 8192}, {8193, 0, 8192}, {0, 1, 0}};
    psx_mod_internal_resolution_reset();
    for (const Case& c : cases) {
        EXPECT_EQ(psx_mod_set_internal_resolution(c.lines), c.result) << c.lines;
        EXPECT_EQ(psx_mod_internal_resolution_request(), c.request) << c.lines;
    }
}

namespace {

// A plan of one built-in plug-in: a package with the feature naming it and
// choice options holding the given texts.
void commit_builtin(const fs::path& dir, const std::string& package, const std::string& feature,
                    const std::string& plugin, const std::vector<std::pair<std::string, std::string>>& options,
                    const std::string& extra = "") {
    // `extra` follows the [[plugin]] table directly and so has to begin with a table header. The
    // target "*" lets the package match without naming the game.
    std::string manifest = "format_version = 9\nid = \"" + package + "\"\nversion = \"1.0.0\"\nname = \"B\"\n\n" +
                           "[[target]]\ngame_id = \"*\"\n\n[[feature]]\nid = \"" + feature +
                           "\"\nname = \"F\"\ndefault_enabled = true\n\n[[plugin]]\nfeature = \"" + feature +
                           "\"\nid = \"" + plugin + "\"\n" + extra;
    // The text is both the default and the sole choice, so the plug-in reads it without a
    // selection being made. It goes into the TOML unescaped and must not contain a quote or a
    // backslash.
    for (const auto& [id, value] : options)
        manifest += "\n[[option]]\nfeature = \"" + feature + "\"\nid = \"" + id +
                    "\"\nlabel = \"O\"\ntype = \"choice\"\ndefault = \"" + value + "\"\nchoice = [{ value = \"" +
                    value + "\", label = \"V\" }]\n";
    const fs::path root = dir / "mods";
    // Removes the packages of an earlier call in the same folder; another one left installed would
    // upset the plug-in count at the end.
    fs::remove_all(root);
    write_text(root / "installed" / package / "1.0.0" / "manifest.toml", manifest);
    std::string error;
    ASSERT_TRUE(mod_runtime_initialize(root, "GAME", 0, "", &error)) << error;
    ASSERT_TRUE(state().manager.ignored_manifests.empty()) << state().manager.ignored_manifests[0];
    write_text(dir / "disc.iso", std::string(2048, 'd'));
    ASSERT_TRUE(mod_runtime_commit(dir / "disc.iso", &error, true)) << error;
    ASSERT_EQ(state().committed_plan.plugins.size(), 1u);
}

}  // namespace

TEST(ModPluginBuiltins, LoadAccelerationAndDiscSpeedOptions) {
    const fs::path dir = work_folder();
    // "8x", a negative number and an empty text fall back to 4, while 12 is taken as it is.
    // "uncapped" wins over the multiplier and gives 0.
    struct Case {
        const char* uncapped;
        const char* multiplier;
        int32_t expected;
    } cases[] = {{"false", "8x", 4}, {"false", "-2", 4}, {"false", "12", 12}, {"false", "", 4}, {"true", "12", 0}};
    for (const Case& c : cases) {
        commit_builtin(dir, "psx.enhancement.fast-loading", "fast-loading", "psx.fast-loading",
                       {{"uncapped", c.uncapped}, {"multiplier", c.multiplier}});
        // A value none of the cases expects, so the result must have been set by the activation
        // that follows.
        g_mod_load_wall_multiplier = -1;
        mod_runtime_activate_plugins();
        EXPECT_EQ(g_mod_load_wall_multiplier, c.expected) << c.uncapped << " " << c.multiplier;
    }
    // An instant budget of 300 reaches the setter, which refuses it.
    commit_builtin(dir, "psx.enhancement.cd-speed", "cd-speed", "psx.cd-speed",
                   {{"instant", "true"}, {"instant_budget", "300"}});
    // Capturing starts after the commit, so the text searched comes from the activation alone.
    testing::internal::CaptureStderr();
    mod_runtime_activate_plugins();
    EXPECT_NE(testing::internal::GetCapturedStderr().find(
                  "quillomar: mod rejected disc speed (divisor 0, instant budget 300)\n"),
              std::string::npos);
}

TEST(ModPluginBuiltins, HdTexturesDefaultToReplacementsWithoutDumping) {
    const fs::path dir = work_folder();
    commit_builtin(dir, "hd", "tex", "psx.hd-textures", {},
                   "\n[[resource]]\nfeature = \"tex\"\nid = \"pack\"\nlabel = \"Pack\"\nformat = \"folder\"\n");
    // Made absolute because both the printed line and the reported root are compared with it. The
    // manifest names no folder: the pack is found below the mods root under the game id.
    const fs::path pack = fs::absolute(dir / "mods" / "texture-packs" / "GAME");
    testing::internal::CaptureStdout();
    mod_runtime_activate_plugins();
    EXPECT_NE(testing::internal::GetCapturedStdout().find("quillomar: HD textures: " + pack.string() +
                                                          " (replacements on, dumping off)\n"),
              std::string::npos);
    GpuHdTexturesDiag diag{};
    gpu_hd_textures_get_diag(&diag);
    // Has to be an ASSERT: the next line builds a path from this pointer, which must not be null.
    ASSERT_NE(diag.root, nullptr);
    EXPECT_EQ(fs::path(diag.root), pack);
    // The texture session belongs to the process, so it is closed here and not left to later
    // tests.
    gpu_hd_textures_shutdown();
}

namespace {

PSXModControllerState g_source_state;
int record_source(PSXModControllerState* state) {
    *state = g_source_state;
    return 1;
}
// The 1 says that the output was filled in, so the type is checked. With allowed_types 0x3 bits 0
// and 1 are set; type 2 would need bit 2.
int retype_transform(const PSXModPadFrame*, PSXModPadOutput* out, const PSXModPadOutput*) {
    out->type = 2;  // not in allowed_types
    return 1;
}
int keep_transform(const PSXModPadFrame*, PSXModPadOutput*, const PSXModPadOutput*) { return 0; }
// The three mouse callbacks exist so that the policy is complete and its size is the one thing
// left to refuse.
int mouse_allowed(uint32_t) { return 1; }
void mouse_event(const PSXModMouseEvent*) {}
int mouse_sample(uint64_t, PSXModMouseSample*) { return 1; }

}  // namespace

TEST(ModPluginRecords, ReturnedRecordsAreCheckedAndSizesRefused) {
    // A controller state with analog 0 is delivered with centred sticks.
    mod_controller_source_reset();
    ASSERT_EQ(psx_mod_set_controller_source(0, record_source), 1);
    // Sticks at 10, well away from the centre of 128, make the centring visible. The record is
    // filled before the frame begins, so the callback delivers it whichever of the next calls asks
    // for it.
    g_source_state = {28, 0xFFFE, 10, 10, 10, 10, 0};
    mod_controller_source_begin_frame();
    PSXModControllerState got{};
    int released = 0;
    ASSERT_EQ(mod_controller_source_sample(0, &got, &released), 1);
    EXPECT_EQ(got.buttons, 0xFFFEu);
    EXPECT_EQ(got.lx, 128u);
    EXPECT_EQ(got.ry, 128u);
    mod_controller_source_reset();

    // A pad output of a type outside allowed_types becomes the neutral output.
    mod_pad_transform_reset();
    PSXModPadTransform transform{24, 0x3, 1, retype_transform};
    ASSERT_EQ(psx_mod_set_pad_transform(0, &transform), 1);
    PSXModPadFrame frame{44, 0, 0x1234, 1, 2, 3, 4, 1, 0, 0, 0};
    PSXModPadOutput seed{40, 0x1234, 1, 1, 2, 3, 4, 0, 0, 0}, out{};
    // Both streams are captured and the text is dropped, so that messages about the refused type
    // stay out of the test output.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    mod_pad_transform_run(0, &frame, &seed, &out);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    // None of the seed's or the frame's values come through: pad buttons are active low, so 0xFFFF
    // means that nothing is pressed, and 128 is a centred axis.
    EXPECT_EQ(out.buttons, 0xFFFFu);
    EXPECT_EQ(out.type, 1u);
    EXPECT_EQ(out.axis0, 128u);
    mod_pad_transform_reset();

    // Records handed in by pointer carry exactly their size.
    struct Size {
        const char* record;
        uint32_t size;
        int accepted;
    } sizes[] = {{"pad transform", 23, 0}, {"pad transform", 24, 1}, {"pad transform", 25, 0},
                 {"mouse policy", 31, 0},  {"mouse policy", 33, 0},  {"mouse policy", 32, 1}};
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    // Sizes one below and one above the exact one are both refused, so a larger record is not
    // taken as a newer compatible one. The other fields are valid throughout.
    for (const Size& c : sizes) {
        int r;
        if (std::string(c.record) == "pad transform") {
            PSXModPadTransform t{c.size, 0x3, 1, keep_transform};
            r = psx_mod_set_pad_transform(1, &t);
            // Takes an accepted transform out again before the next case.
            mod_pad_transform_reset();
        } else {
            PSXModMousePolicy p{};
            p.struct_size = c.size;
            p.hold_mode = 0;
            p.allowed = mouse_allowed;
            p.on_event = mouse_event;
            p.sample = mouse_sample;
            r = psx_mod_set_local_mouse_policy(&p);
        }
        EXPECT_EQ(r, c.accepted) << c.record << " " << c.size;
    }
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
}

namespace {
void host_output_activate() {
    // Tries two ways into guest memory, the ordinary guest write and the copy from a host buffer,
    // so that neither can be left open for this role.
    psx_mod_write_word(0x80000100u, 0x11111111u);
    const uint32_t word = 0x22222222u;
    psx_mod_host_write_ram(0x80000104u, &word, 4);
}
void local_view_activate() { psx_mod_write_word(0x80000108u, 0x33333333u); }
const bool g_roles_registered = [] {
    psx_mod_register_activation_plugin("test.host-out", host_output_activate);
    psx_mod_register_activation_plugin("test.local", local_view_activate);
    return true;
}();
}  // namespace

// Under an own-view plan a plug-in of the host-output role cannot change
// guest memory from its activation callback; a local-view one can.
TEST(ModPluginMemory, HostOutputRoleCannotWriteUnderAnOwnViewPlan) {
    // Clears the three words the callbacks write, so a value found there later comes from this
    // activation.
    for (uint32_t a = 0x80000100u; a < 0x8000010Cu; a += 4) psx_write_word(a, 0);
    // Set up by hand because activate_plan clears both the roles and the own-view flag. The flag
    // has to be set before the activation and is taken back right after it, as the state is shared
    // with the other tests.
    RuntimeMods& s = state();
    s.initialized = true;
    s.committed_plan = ModResolution();
    s.committed_plan.ok = true;
    s.committed_plan.plugins.push_back({"test.host-out", "pk", "out", false, false, true});
    s.committed_plan.plugins.push_back({"test.local", "pk", "local", true, false, false});
    s.own_view_plan = true;
    mod_runtime_activate_plugins();
    s.own_view_plan = false;
    EXPECT_EQ(psx_read_word(0x80000100u), 0u);
    EXPECT_EQ(psx_read_word(0x80000104u), 0u);
    // Also shows that the activation really ran under the own-view plan; without this word the two
    // zeros would prove nothing.
    EXPECT_EQ(psx_read_word(0x80000108u), 0x33333333u);
}

namespace {
void moves_the_pc(CPUState* cpu, uint32_t) { cpu->pc = 0x80001000u; }
const bool g_bad_registered = [] {
    // Registered for the word 0, so the test has to store 0 at this address for the hook to fire.
    psx_mod_register_instruction_plugin("test.bad-insn", 0x80070010u, 0x00000000u, moves_the_pc);
    return true;
}();
}  // namespace

// An instruction hook that changes the program counter ends the process
// through the fatal halt, naming the plug-in and the address.
TEST(ModPluginHooks, InstructionHookChangingThePcHalts) {
    const fs::path dir = work_folder();
    activate_plan({"test.bad-insn"});
    psx_write_word(0x80070010u, 0);
    CPUState cpu{};
    // In this style the child process runs the test again from its start up to the death
    // statement, so the plan and the guest word are set up there too.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The diagnostics folder is set inside the statement, so the setting is made in the child that
    // ends and the test process keeps its own. The test needs both exit code 1 and the message on
    // stderr.
    EXPECT_EXIT(
        {
            diagnostics_set_folder(dir.c_str());
            psx_mod_instruction(&cpu, 0x80070010u, 0);
        },
        ::testing::ExitedWithCode(1),
        "FATAL: mod instruction hook of test.bad-insn changed the program counter at 0x80070010");
}
