// Widescreen guest-code site tables and hooks: storing and looking up site
// lists, the value hooks with and without a margin, the site-keyed forms, the
// native-wide NCLIP branch and the automatic recognition of cull code.
#include <algorithm>
#include <cstdlib>

#include "tests/gpu/widescreen/ws_util.h"

using namespace ws_test;

namespace {

// MIPS encodings used by the recognition tests.
constexpr uint32_t slti(uint32_t rt, uint32_t rs, uint32_t imm) { return (0x0Au << 26) | (rs << 21) | (rt << 16) | imm; }
// The immediate is not masked, so it must fit in 16 bits or it would spill into the register
// fields.
constexpr uint32_t sltiu(uint32_t rt, uint32_t rs, uint32_t imm) { return (0x0Bu << 26) | (rs << 21) | (rt << 16) | imm; }
// Opcode 1 covers a family of branches, and the rt field, left 0 here, selects BLTZ. The offset of
// 4 is arbitrary filler.
constexpr uint32_t bltz(uint32_t rs) { return (1u << 26) | (rs << 21) | 4u; }
constexpr uint32_t bgtz(uint32_t rs) { return (7u << 26) | (rs << 21) | 4u; }
// ADDU and SUBU share opcode 0 and differ in the function field, 0x21 against 0x23.
constexpr uint32_t addu(uint32_t rd, uint32_t rs, uint32_t rt) { return (rs << 21) | (rt << 16) | (rd << 11) | 0x21u; }
constexpr uint32_t subu(uint32_t rd, uint32_t rs, uint32_t rt) { return (rs << 21) | (rt << 16) | (rd << 11) | 0x23u; }
constexpr uint32_t k_nop = 0;

// Mode 1 at 16:9 with 2D widened: M = 53.
void margin_53() {
    // 320 columns become 426 at 16:9, and half of the extra 106 is 53. A failed ASSERT leaves this
    // helper but not the calling test.
    gpu_ws_set_full_2d(1);
    gpu_ws_configure(16, 9, 0, 0, 1);
    ASSERT_EQ(psx_ws_x_margin(), 53);
}

// The list is handed over in descending order, so sites[0] is the highest address. Sorting before
// the cut would drop it, and the lookups of entries 0, 255, 256 and 299 show that the cut follows
// the given order.
TEST_F(WsTest, ListsCapAt256WithOneMessageAndKeepTheFirstGiven) {
    std::vector<uint32_t> sites;
    for (uint32_t i = 0; i < 300; ++i) sites.push_back(0x80010000u + 4u * (299 - i));  // descending
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(gpu_ws_set_negsub_cull_sites(sites.data(), 300), 256);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "[widescreen] negsub_sites: 300 sites exceed the interpreter cap of 256; sites past the cap stay "
              "vanilla in interpreted code\n");
    EXPECT_EQ(psx_ws_is_cull_negsub_site(sites[0]), 1);
    EXPECT_EQ(psx_ws_is_cull_negsub_site(sites[255]), 1);
    EXPECT_EQ(psx_ws_is_cull_negsub_site(sites[256]), 0);
    EXPECT_EQ(psx_ws_is_cull_negsub_site(sites[299]), 0);
    // Addresses that differ only above bit 28 are one site.
    const uint32_t same[3] = {0x80010000u, 0x00010000u, 0xA0010000u};
    // All three reduce to 0x00010000, so the setter returns the count after duplicates are merged.
    // The lookup reduces its address in the same way.
    EXPECT_EQ(gpu_ws_set_slti_lower_cull_sites(same, 3), 1);
    EXPECT_EQ(psx_ws_is_cull_slti_lower_site(0x00010000u), 1);
    EXPECT_EQ(psx_ws_is_cull_slti_lower_site(0x80010004u), 0);
    // The bias-lower setter clamps without a message.
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(gpu_ws_set_bias_lower_cull_sites(sites.data(), 300), 256);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(psx_ws_is_cull_bias_lower_site(sites[0]), 1);
}

// The flag is recomputed by each setter: one entry in a table raises it, and emptying the last
// table in use lowers it. The automatic hooks are switched off again before the backdrop list is
// set, so that list alone accounts for the final 1.
TEST_F(WsTest, InterpreterFlagFollowsTablesAndAutomaticHooks) {
    EXPECT_EQ(g_psx_ws_interp_sites, 0);
    const uint32_t a = 0x80010000u, w = 0x24020200u;
    gpu_ws_set_angle_sites(&a, &w, 1);
    EXPECT_EQ(g_psx_ws_interp_sites, 1);
    gpu_ws_set_angle_sites(nullptr, nullptr, 0);
    EXPECT_EQ(g_psx_ws_interp_sites, 0);
    gpu_ws_set_auto_hooks(0, 1);
    EXPECT_EQ(g_psx_ws_interp_sites, 1);
    gpu_ws_set_auto_hooks(0, 0);
    psx_ws_set_backdrop_sites(&a, 1);
    EXPECT_EQ(g_psx_ws_interp_sites, 1);
}

TEST_F(WsTest, ClipEdgeWidthDefaultsTo320) {
    const uint32_t a = 0x80010000u;
    // A width of 0 selects 320, and the setter returns the width in force.
    EXPECT_EQ(gpu_ws_set_clip_edge_x_load_sites(&a, 1, 0), 320);
    EXPECT_EQ(psx_ws_clip_edge_width(), 320);
    margin_53();
    // The values at the two edges move outward, 0 to -53 and 320 to 320 + 53 = 373, while a value
    // between them is left alone.
    EXPECT_EQ(psx_ws_clip_edge_x(0, 320), -53);
    EXPECT_EQ(psx_ws_clip_edge_x(320, 320), 373);
    EXPECT_EQ(psx_ws_clip_edge_x(160, 320), 160);
    EXPECT_EQ(gpu_ws_set_clip_edge_x_load_sites(&a, 1, 256), 256);
}

// The hook is a function and not a value because it runs twice, before and after the margin is
// set.
struct HookCase {
    const char* name;
    int32_t (*hook)();
    int32_t widened, plain;
};

class WsHooks : public WsTest, public ::testing::WithParamInterface<HookCase> {};

// The plain result has to be taken first, since margin_53 changes the global state that the hooks
// read.
TEST_P(WsHooks, WidenedWithAMarginPlainWithout) {
    const HookCase& c = GetParam();
    EXPECT_EQ(c.hook(), c.plain) << "M 0";
    margin_53();
    EXPECT_EQ(c.hook(), c.widened) << "M 53";
}

// The lambda captures nothing and so converts to the plain function pointer in HookCase. The cast
// lets hooks with signed and unsigned results share one table.
#define HOOK(expr) [] { return static_cast<int32_t>(expr); }
// Compares move their bound by 53: 350 < 373 holds, and -60 < -10 - 53 = -63 fails. 0xFFF6 is -10
// as a halfword. LuiHi widens the upper half, so 5 becomes 58 << 16. DepthBound multiplies by 4/3
// (1000 gives 1333) and PlaneNx by 3/4, where -1.5 becomes -2. CullScale uses (160 + 53) / 160, so
// 1000 gives 1331 and not 1333; an extent of 0 leaves the value unscaled, and results beyond the
// 32-bit range stop at its ends.
INSTANTIATE_TEST_SUITE_P(
    Table, WsHooks,
    ::testing::Values(
        HookCase{"Slti", HOOK(psx_ws_cull_slti(350, 320)), 1, 0},
        HookCase{"SltiLower", HOOK(psx_ws_cull_slti_lower(-60, 0xFFF6)), 0, 1},
        HookCase{"SltiuSignExtendsLowHalf", HOOK(psx_ws_cull_sltiu(0x1234FFE2u, 320)), 1, 0},
        HookCase{"Vxrange", HOOK(psx_ws_cull_vxrange(0xFFFFFFE2u, 320)), 1, 0},
        HookCase{"VxrangeZeroExtends", HOOK(psx_ws_cull_vxrange(0x00010005u, 320)), 1, 1},
        HookCase{"Bltz", HOOK(psx_ws_cull_bltz(-20)), 0, 1},
        HookCase{"BltzBeyondMargin", HOOK(psx_ws_cull_bltz(-54)), 1, 1},
        HookCase{"Bgez", HOOK(psx_ws_cull_bgez(-20)), 1, 0},
        HookCase{"BltzHi", HOOK(psx_ws_cull_bltz_hi(-20 * 65536)), 0, 1},
        HookCase{"LuiHiPositive", HOOK(psx_ws_cull_lui_hi(5)), 58 << 16, 5 << 16},
        HookCase{"LuiHiNegative", HOOK(psx_ws_cull_lui_hi(-5)), static_cast<int32_t>(0xFFC60000u),
                 static_cast<int32_t>(0xFFFB0000u)},
        HookCase{"LuiHiZero", HOOK(psx_ws_cull_lui_hi(0)), 0, 0},
        HookCase{"ScreenBoundNegative", HOOK(psx_ws_screen_x_bound(-10)), -63, -10},
        HookCase{"ScreenBoundPositive", HOOK(psx_ws_screen_x_bound(10)), 63, 10},
        HookCase{"ScreenBoundZero", HOOK(psx_ws_screen_x_bound(0)), 0, 0},
        HookCase{"PlayerBound", HOOK(psx_ws_player_x_bound(320)), 426, 320},
        HookCase{"PlayerBoundNegative", HOOK(psx_ws_player_x_bound(-161)), -214, -161},
        HookCase{"XclipBound", HOOK(psx_ws_xclip_bound(100)), 0x7FFFFFFF, 100},
        HookCase{"DepthBound", HOOK(psx_ws_depth_bound(1000)), 1333, 1000},
        HookCase{"DepthBoundNegative", HOOK(psx_ws_depth_bound(-1001)), -1335, -1001},
        HookCase{"PlaneNx", HOOK(psx_ws_plane_nx(1000)), 750, 1000},
        HookCase{"PlaneNxRoundsAwayFromZero", HOOK(psx_ws_plane_nx(-2)), -2, -2},
        HookCase{"CullScale", HOOK(psx_ws_cull_scale(1000, 160)), 1331, 1000},
        HookCase{"CullScaleSaturatesHigh", HOOK(psx_ws_cull_scale(2147483647, 160)), 2147483647, 2147483647},
        HookCase{"CullScaleSaturatesLow", HOOK(psx_ws_cull_scale(-2147483647 - 1, 160)), -2147483647 - 1,
                 -2147483647 - 1},
        HookCase{"CullScaleWithoutExtent", HOOK(psx_ws_cull_scale(1000, 0)), 1000, 1000},
        HookCase{"KeepResult", HOOK(psx_ws_cull_keep_result(1, 0)), 0, 1},
        HookCase{"MaskedReject", HOOK(psx_ws_masked_reject(0x6, 0x1)), 0, 1}),
    [](const ::testing::TestParamInfo<HookCase>& i) { return std::string(i.param.name); });

// An entry applies when both the address and the instruction word match, so a listed address that
// holds other code is left alone. The return value says whether the site matched, and the result
// goes through out.
TEST_F(WsTest, SiteKeyedFormsMatchAddressAndWord) {
    const uint32_t addr = 0x80010000u, slt_word = 0x0085102Au, sltu_word = 0x0085102Bu;
    const uint32_t zero = 0, one = 1, half_words[2] = {slt_word, sltu_word}, addrs[2] = {addr, addr + 4};
    const int32_t halves[2] = {160, 160};
    gpu_ws_set_cull_keep_sites(&addr, &slt_word, &zero, 1);
    // Operand 0 scales the left side of the compare and operand 1 the right side.
    const uint32_t operands[2] = {0, 1};
    gpu_ws_set_cull_scale_sites(addrs, half_words, operands, halves, 2);
    u32 out = 7;
    // A null out is accepted, and the call then just reports the match.
    EXPECT_EQ(psx_ws_cull_keep_site(addr, slt_word, 1, nullptr), 1);
    EXPECT_EQ(psx_ws_cull_keep_site(addr, slt_word, 1, &out), 1);
    EXPECT_EQ(out, 1u);  // M 0: the result stands
    EXPECT_EQ(psx_ws_cull_keep_site(addr, sltu_word, 1, &out), 0);  // other word
    margin_53();
    EXPECT_EQ(psx_ws_cull_keep_site(addr | 0x80000000u, slt_word, 1, &out), 1);
    // The entry was listed with a keep value of 0, which replaces the result of 1 once there is a
    // margin.
    EXPECT_EQ(out, 0u);
    // SLT with the first operand scaled: 1331 < 1200 fails.
    EXPECT_EQ(psx_ws_cull_scale_site(addr, slt_word, 1000, 1200, &out), 1);
    EXPECT_EQ(out, 0u);
    // SLTU with the second scaled, unsigned: 5 < 0xFFFFFFF0 scaled stays true.
    EXPECT_EQ(psx_ws_cull_scale_site(addr + 4, sltu_word, 5, 1000, &out), 1);
    EXPECT_EQ(out, 1u);
    // Read as signed, 0xFFFFFFF0 would be -16 and below 1331, so the 0 proves that the compare is
    // unsigned.
    EXPECT_EQ(psx_ws_cull_scale_site(addr + 4, sltu_word, 0xFFFFFFF0u, 1000, &out), 1);
    EXPECT_EQ(out, 0u);
    // Masked reject: unlisted keeps taken; listed re-decides from the mask.
    const uint32_t bne = 0x14800003u, mask = 0x1;
    gpu_ws_set_masked_reject_sites(&addr, &bne, &mask, 1);
    EXPECT_EQ(psx_ws_masked_reject_site(addr + 8, bne, 6, 1), 1);
    // With mask 1, 6 & 1 is 0, so the taken branch is dropped. 7 & 1 is 1, so the next call takes
    // a branch that was not taken.
    EXPECT_EQ(psx_ws_masked_reject_site(addr, bne, 6, 1), 0);
    EXPECT_EQ(psx_ws_masked_reject_site(addr, bne, 7, 0), 1);
    (void)one;
}

// This setter exits on an excessive count where the cull list setters clamp. The count is judged
// as given: the 300 entries are one repeated address. EXPECT_EXIT runs the call in a child
// process, so the test run goes on.
TEST_F(WsTest, MaskedRejectCountAboveTheCapStopsTheProcess) {
    std::vector<uint32_t> v(300, 0x80010000u);
    EXPECT_EXIT(gpu_ws_set_masked_reject_sites(v.data(), v.data(), v.data(), 300),
                ::testing::ExitedWithCode(EXIT_FAILURE), "quillomar: invalid masked reject site count 300\n");
}

// A rescue needs a listed site, a margin, precise NCLIP and an available sign. While one of them
// is absent, the branch decision passed as the last argument comes back unchanged.
TEST_F(WsTest, NclipBranchRescuesOnlyWithAGteSign) {
    const uint32_t addrs[2] = {0x80010000u, 0x80010010u}, words[2] = {bgtz(2), bltz(3)};
    ASSERT_EQ(psx_mod_set_native_wide_nclip_sites(addrs, words, 2), 1);
    margin_53();
    EXPECT_EQ(psx_ws_nclip_branch(addrs[0], words[0], 5, 0), 0);  // precise NCLIP off
    gpu_ws_set_precise_nclip(1);
    EXPECT_EQ(psx_ws_nclip_branch(addrs[0], words[0], 5, 0), 0);  // no sign available
    EXPECT_EQ(gpu_ws_native_wide_nclip_rescues(), 0u);
    doubles::nclip_sign_available = 1;
    doubles::nclip_sign = 3;
    EXPECT_EQ(psx_ws_nclip_branch(addrs[0], words[0], 0, 0), 1);  // BGTZ: s > 0
    EXPECT_EQ(gpu_ws_native_wide_nclip_rescues(), 1u);
    // The counter tracks changed decisions, so a branch that was already taken leaves it at 1.
    EXPECT_EQ(psx_ws_nclip_branch(addrs[0], words[0], 0, 1), 1);  // agrees: no rescue
    EXPECT_EQ(gpu_ws_native_wide_nclip_rescues(), 1u);
    // A previous-marked site asks for the NCLIP before the last one.
    ASSERT_EQ(psx_mod_set_native_wide_nclip_previous_site(addrs[1], words[1]), 1);
    doubles::nclip_previous_available = 1;
    doubles::nclip_previous_sign = -1;
    EXPECT_EQ(psx_ws_nclip_branch(addrs[1], words[1], 0, 0), 1);  // BLTZ: s < 0
    EXPECT_EQ(gpu_ws_native_wide_nclip_rescues(), 2u);
    // Without a margin nothing changes.
    gpu_ws_set_margin_override(0);
    EXPECT_EQ(psx_ws_nclip_branch(addrs[0], words[0], 0, 0), 0);
}

TEST_F(WsTest, NclipSitesOutsideTheLimitsAreRefusedWhole) {
    const uint32_t addr = 0x80010000u, good = bgtz(2);
    ASSERT_EQ(psx_mod_set_native_wide_nclip_sites(&addr, &good, 1), 1);
    // The first pair is valid, but the second word is a compare and not a branch, so the whole
    // list is refused.
    const uint32_t addrs[2] = {0x80020000u, 0x80020004u}, words[2] = {bgtz(2), slti(2, 4, 320)};
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(psx_mod_set_native_wide_nclip_sites(addrs, words, 2), 0);
    // The previous mark can be put only on a site that is already listed, and 0x80030000 is not.
    EXPECT_EQ(psx_mod_set_native_wide_nclip_previous_site(0x80030000u, good), 0);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2);
    EXPECT_NE(err.find("refused"), std::string::npos);
    // The earlier site still works.
    margin_53();
    gpu_ws_set_precise_nclip(1);
    doubles::nclip_sign_available = 1;
    doubles::nclip_sign = 1;
    EXPECT_EQ(psx_ws_nclip_branch(addr, good, 0, 0), 1);
    // The valid half of the refused list was not stored either, so its branch decision stays 0.
    EXPECT_EQ(psx_ws_nclip_branch(addrs[0], words[0], 0, 0), 0);
    // A list that is too long is also refused outright and not cut to fit.
    std::vector<uint32_t> many(257, good);
    EXPECT_EQ(psx_mod_set_native_wide_nclip_sites(many.data(), many.data(), 257), 0);
}

TEST_F(WsTest, ScreenCullRecognitionOnHandAssembledCode) {
    // A function counts as cull code when it compares against both a screen width and a screen
    // height, here 320 and 241. The NOPs show that the two need not be adjacent.
    const std::vector<uint32_t> cull = {k_nop, slti(2, 4, 320), k_nop, sltiu(3, 5, 241), k_nop};
    EXPECT_EQ(psx_ws_func_has_screen_cull(cull.data(), static_cast<u32>(cull.size())), 1);
    const std::vector<uint32_t> widths_only = {slti(2, 4, 320), sltiu(3, 5, 321)};
    EXPECT_EQ(psx_ws_func_has_screen_cull(widths_only.data(), 2), 0);
    EXPECT_EQ(psx_ws_func_has_screen_cull(cull.data(), 0), 0);
    // An immediate found among the widths is not also tried as a height.
    const uint32_t heights[1] = {320};
    // A null width list leaves the widths as they were. 320 is now in both lists, and the function
    // still fails because its immediates are used up as widths.
    gpu_ws_set_cull_imms(nullptr, 0, heights, 1);
    EXPECT_EQ(psx_ws_func_has_screen_cull(widths_only.data(), 2), 0);
    const uint32_t default_heights[2] = {224, 241};
    gpu_ws_set_cull_imms(nullptr, 0, default_heights, 2);
    EXPECT_EQ(psx_ws_is_cull_w_imm(320), 1);
    EXPECT_EQ(psx_ws_is_cull_w_imm(224), 0);

    // BLTZ followed by a compare against the width.
    const std::vector<uint32_t> direct = {bltz(4), slti(2, 4, 320)};
    // The last argument is the index of the BLTZ to judge. Index 1 holds the SLTI, and index 2 is
    // past the end; both give 0.
    EXPECT_EQ(psx_ws_cull_bltz_at(direct.data(), 2, 0), 1);
    EXPECT_EQ(psx_ws_cull_bltz_at(direct.data(), 2, 1), 0);
    EXPECT_EQ(psx_ws_cull_bltz_at(direct.data(), 2, 2), 0);
    // ADDU into the BLTZ's register, then a SUBU of the same operands followed
    // by a compare against the width.
    const std::vector<uint32_t> pair = {addu(4, 5, 6), bltz(4), k_nop, subu(7, 5, 6), k_nop, slti(2, 7, 321)};
    EXPECT_EQ(psx_ws_cull_bltz_at(pair.data(), 6, 1), 1);
    std::vector<uint32_t> other = pair;
    other[3] = subu(7, 5, 8);  // different operands
    EXPECT_EQ(psx_ws_cull_bltz_at(other.data(), 6, 1), 0);
    other = pair;
    other[0] = addu(9, 5, 6);  // not the BLTZ's register
    EXPECT_EQ(psx_ws_cull_bltz_at(other.data(), 6, 1), 0);
    other = pair;
    // 100 is not among the widths, so the compare does not mark the sequence as a screen test.
    other[5] = slti(2, 7, 100);
    EXPECT_EQ(psx_ws_cull_bltz_at(other.data(), 6, 1), 0);
}

TEST_F(WsTest, LocalViewportWidthWidensHalfTheDisplayInModeOne) {
    margin_53();
    EXPECT_EQ(psx_ws_local_viewport_width(160), 160);  // no split configured
    gpu_ws_set_netplay_local_viewport(1, 0);
    set_draw_area(0, 0, 159, 239);
    set_draw_area(160, 0, 319, 239);
    gpu_vblank_tick();
    // The value must equal half of the 320-wide display to be widened; 100 and -160 come back
    // unchanged.
    EXPECT_EQ(psx_ws_local_viewport_width(160), 214);  // ceil(160 * 4 / 3)
    EXPECT_EQ(psx_ws_local_viewport_width(100), 100);
    EXPECT_EQ(psx_ws_local_viewport_width(-160), -160);
    // Mode 2 leaves the guest's own value alone even though the split is still active.
    gpu_ws_configure(16, 9, 0, 0, 2);
    EXPECT_EQ(psx_ws_local_viewport_width(160), 160);
}

}  // namespace
