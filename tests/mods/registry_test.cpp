// The plug-in registry: id rule, callbacks, entry, filter, guest-function and
// instruction hooks, listings and invocation; and the built-in resolvers.
#include "mod_test_util.h"
#include "mods/plugin_registry.h"

using namespace QuillomarV4;

namespace {

int g_calls_a = 0, g_calls_b = 0;
void callback_a() { ++g_calls_a; }
void callback_b() { ++g_calls_b; }
void hook(CPUState*, uint32_t) {}
int filter(CPUState*, uint32_t) { return 0; }

class Registry : public ::testing::Test {
protected:
    void SetUp() override {
        mod_clear_plugins_for_tests();
        mod_clear_builtin_resolvers_for_tests();
        g_calls_a = g_calls_b = 0;
    }
    void TearDown() override {
        mod_clear_plugins_for_tests();
        mod_clear_builtin_resolvers_for_tests();
    }
};

}  // namespace

TEST_F(Registry, IdRuleAndCallbacks) {
    for (const std::string& id : std::vector<std::string>{"psx.8mb-ram", "a", "a_b-c.9", std::string(96, 'a')})
        EXPECT_TRUE(mod_register_activation_plugin(id, callback_a)) << id;
    for (const std::string& id : std::vector<std::string>{"", ".a", "a.", "A", "a b", "a/b", std::string(97, 'a')})
        EXPECT_FALSE(mod_register_activation_plugin(id, callback_a)) << id;
    EXPECT_FALSE(mod_register_vblank_plugin("nofn", nullptr));
    EXPECT_EQ(registered_plugins().count("nofn"), 0u);

    EXPECT_FALSE(mod_register_activation_plugin("a", callback_b));
    mod_invoke_activation_plugin("a");
    EXPECT_EQ(g_calls_a, 1);
    EXPECT_EQ(g_calls_b, 0);
    // Unregistered ids and missing kinds do nothing.
    mod_invoke_activation_plugin("unknown");
    mod_invoke_vblank_plugin("a");
    mod_invoke_savestate_plugin("a");
    EXPECT_EQ(g_calls_a, 1);

    EXPECT_EQ(psx_mod_register_vblank_plugin(nullptr, callback_a), 0);
    EXPECT_EQ(psx_mod_register_vblank_plugin("v", callback_b), 1);
    EXPECT_EQ(psx_mod_register_vblank_plugin("v", callback_b), 0);
    mod_invoke_vblank_plugin("v");
    EXPECT_EQ(g_calls_b, 1);
}

TEST_F(Registry, EntryAndFilterHooksCompareLow29Bits) {
    EXPECT_TRUE(mod_register_function_entry_plugin("p", 0x80010000, hook));
    EXPECT_FALSE(mod_register_function_entry_plugin("p", 0x00010000, hook));
    EXPECT_FALSE(mod_register_function_filter_plugin("p", 0xA0010000, filter));
    EXPECT_TRUE(mod_register_function_filter_plugin("p", 0x80010004, filter));
    EXPECT_TRUE(mod_register_function_entry_plugin("q", 0x80010000, hook));
    EXPECT_FALSE(mod_register_function_entry_plugin("r", 0, hook));
    EXPECT_FALSE(mod_register_function_filter_plugin("r", 0, filter));
    EXPECT_EQ(registered_plugins().count("r"), 0u);
    const auto hooks = mod_function_entry_hooks("p");
    ASSERT_EQ(hooks.size(), 2u);
    EXPECT_EQ(hooks[0].address, 0x80010000u);
    EXPECT_EQ(hooks[0].entry, &hook);
    EXPECT_EQ(hooks[0].filter, nullptr);
    EXPECT_EQ(hooks[1].filter, &filter);
    EXPECT_TRUE(mod_function_entry_hooks("none").empty());
}

TEST_F(Registry, GuestFunctionsAndInstructionHooks) {
    struct Case {
        uint32_t address;
        bool accepted;
    };
    for (const Case& c : {Case{0x8F000000, true}, Case{0x0F000010, true}, Case{0x8F000002, false},
                          Case{0xC0000000, false}, Case{0x80100000, false}})
        EXPECT_EQ(mod_register_guest_function_plugin("g", c.address, hook), c.accepted) << std::hex << c.address;
    EXPECT_FALSE(mod_register_guest_function_plugin("other", 0x0F000000, hook));
    EXPECT_EQ(registered_plugins().count("other"), 0u);
    const auto guests = mod_guest_functions("g");
    ASSERT_EQ(guests.size(), 2u);
    EXPECT_EQ(guests[0].address, 0x0F000000u);  // stored physical

    for (const Case& c : {Case{0x807FFFFC, true}, Case{0x80800000, false}, Case{0x80000002, false},
                          Case{0xC0000000, false}})
        EXPECT_EQ(mod_register_instruction_plugin("i", c.address, 0x1234, hook), c.accepted) << std::hex << c.address;
    EXPECT_FALSE(mod_register_instruction_plugin("i", 0x007FFFFC, 0, hook));
    const auto instr = mod_instruction_hooks("i");
    ASSERT_EQ(instr.size(), 1u);
    EXPECT_EQ(instr[0].address, 0x007FFFFCu);
    EXPECT_EQ(instr[0].expected_word, 0x1234u);
}

// Savestate-only and instruction-only plug-ins are registered but not listed.
TEST_F(Registry, Listing) {
    EXPECT_TRUE(mod_register_savestate_plugin("save-only", callback_a));
    EXPECT_TRUE(mod_register_instruction_plugin("instr-only", 0x80001000, 0, hook));
    EXPECT_TRUE(mod_register_vblank_plugin("zz", callback_a));
    EXPECT_TRUE(mod_register_guest_function_plugin("gg", 0x8F000000, hook));
    EXPECT_TRUE(mod_register_function_filter_plugin("ff", 0x80010000, filter));
    EXPECT_TRUE(mod_plugin_registered("save-only"));
    EXPECT_TRUE(mod_plugin_registered("instr-only"));
    EXPECT_FALSE(mod_plugin_registered("nothing"));
    EXPECT_EQ(mod_registered_plugin_ids(), (std::vector<std::string>{"ff", "gg", "zz"}));
}

TEST_F(Registry, BuiltinResolversAndPreparers) {
    const ModBuiltinResolver resolver = [](const ModPackage&, const ModSelection&, const ModBuiltinResolverContext&,
                                           std::vector<ModResolution::Write>& writes, std::vector<std::string>&) {
        ModResolution::Write w;
        w.expected = {1};
        w.replace = {2};
        writes.push_back(w);
        return true;
    };
    EXPECT_FALSE(mod_register_builtin_resolver("Bad", resolver));
    EXPECT_FALSE(mod_register_builtin_resolver("empty", ModBuiltinResolver{}));
    EXPECT_TRUE(mod_register_builtin_resolver("res", resolver));
    EXPECT_FALSE(mod_register_builtin_resolver("res", resolver));
    std::vector<ModResolution::Write> writes;
    std::vector<std::string> errors;
    ASSERT_TRUE(builtin_resolvers().at("res")(ModPackage{}, ModSelection{}, ModBuiltinResolverContext{}, writes, errors));
    EXPECT_EQ(writes.size(), 1u);

    const ModMediaPrepareStep step = [](const ModPrepareContext&, std::map<std::string, std::filesystem::path>&,
                                        std::string&) { return true; };
    EXPECT_FALSE(mod_register_media_preparer("prep", ModMediaPrepareStep{}, step));
    EXPECT_TRUE(mod_register_media_preparer("prep", step, ModMediaPrepareStep{}));
    EXPECT_FALSE(mod_register_media_preparer("prep", step, step));

    const ModResolution r;
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.fingerprint.empty());
}
