// Plug-in controller sources and pad transforms (validation, per-frame cache,
// release handshake) and the per-frame pad resolution of the host.
#include <gtest/gtest.h>

#include <string>

#include "devices/sio/mod_pad.h"

namespace {

// Source and transform callbacks carry no user pointer, so their inputs, results and call counts
// live in globals. SetUp puts the counters and return value back before each test.
int g_source_calls;
PSXModControllerState g_source_value;

int test_source(PSXModControllerState* s) {
    ++g_source_calls;
    *s = g_source_value;
    return 1;
}

int g_xf_calls;
int g_xf_return;
PSXModPadOutput g_xf_value;
PSXModPadFrame g_xf_seen;

// Returning 0 declines the frame and leaves the output untouched; a test sets g_xf_return to 1 to
// have g_xf_value used instead.
int test_transform(const PSXModPadFrame* frame, PSXModPadOutput* out, const PSXModPadOutput*) {
    ++g_xf_calls;
    g_xf_seen = *frame;
    if (g_xf_return) *out = g_xf_value;
    return g_xf_return;
}

int count(const std::string& text, const std::string& what) {
    int n = 0;
    // The search moves on by one character, so overlapping matches count too: "aa" is found twice
    // in "aaa".
    for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

class ModPad : public ::testing::Test {
protected:
    void SetUp() override {
        // Removing a source or transform leaves one neutral release to be collected by the next
        // run. The resets therefore come before the loop, which drains both ports.
        mod_controller_source_reset();
        mod_pad_transform_reset();
        PSXModControllerState s;
        int rel;
        for (int p = 0; p < 2; ++p) {  // consume releases left by earlier tests
            mod_controller_source_begin_frame();
            mod_controller_source_sample(p, &s, &rel);
            // The first field is the struct's own size in bytes. Buttons are active low, so 0xFFFF
            // means nothing pressed, and 0x80 is a centred stick.
            PSXModPadFrame f{44, 0, 0xFFFF, 0x80, 0x80, 0x80, 0x80, 0, 0, 0, 0};
            PSXModPadOutput o;
            mod_pad_transform_run(p, &f, nullptr, &o);
        }
        // Starts a fresh frame; otherwise a test's first sample could be answered from the
        // per-frame cache that the loop above filled.
        mod_controller_source_begin_frame();
        g_source_calls = 0;
        // Clearing bit 0 of the buttons (0xFFFE) means one button held. The four axes differ from
        // each other and from the centre, so a mix-up or a neutral state shows.
        g_source_value = {28, 0xFFFE, 0x10, 0x20, 0x30, 0x40, 1};
        g_xf_calls = 0;
        g_xf_return = 0;
    }
};

TEST_F(ModPad, InvalidSourceStateBecomesNeutralReportedOncePer600) {
    // Button states have 16 bits, so 0x10000 is one past the largest valid value.
    g_source_value.buttons = 0x10000;
    ASSERT_EQ(psx_mod_set_controller_source(0, test_source), 1);
    testing::internal::CaptureStderr();
    PSXModControllerState s;
    // Reports come with failure 1 and then 600 later with failure 601, so 601 rounds are the
    // fewest that show two. Each round begins a new frame, since a cached state would not call the
    // source again.
    for (int i = 0; i < 601; ++i) {
        mod_controller_source_begin_frame();
        ASSERT_EQ(mod_controller_source_sample(0, &s, nullptr), 1);
        EXPECT_EQ(s.buttons, 0xFFFFu);
        EXPECT_EQ(s.lx, 0x80u);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(count(err, "returned an invalid state"), 2);
    EXPECT_NE(err.find("(1 so far)"), std::string::npos);
    EXPECT_NE(err.find("(601 so far)"), std::string::npos);
}

TEST_F(ModPad, DigitalSourceSticksAreCentred) {
    // With analog at 0 the stick values 0x10 to 0x40 are dropped for 0x80, while the buttons pass
    // through.
    g_source_value.analog = 0;
    psx_mod_set_controller_source(1, test_source);
    PSXModControllerState s;
    ASSERT_EQ(mod_controller_source_sample(1, &s, nullptr), 1);
    EXPECT_EQ(s.buttons, 0xFFFEu);
    EXPECT_EQ(s.lx, 0x80u);
    EXPECT_EQ(s.ry, 0x80u);
}

TEST_F(ModPad, SourceCalledOncePerFrame) {
    psx_mod_set_controller_source(0, test_source);
    PSXModControllerState a, b;
    mod_controller_source_sample(0, &a, nullptr);
    // Changed in the middle of a frame: the second sample must still give the first one's buttons,
    // and the new value appears after the next begin_frame.
    g_source_value.buttons = 0x0000;
    mod_controller_source_sample(0, &b, nullptr);
    EXPECT_EQ(g_source_calls, 1);
    EXPECT_EQ(b.buttons, a.buttons);
    mod_controller_source_begin_frame();
    mod_controller_source_sample(0, &b, nullptr);
    EXPECT_EQ(g_source_calls, 2);
    EXPECT_EQ(b.buttons, 0u);
}

TEST_F(ModPad, RemovedSourceYieldsOneRelease) {
    psx_mod_set_controller_source(0, test_source);
    EXPECT_EQ(mod_controller_source_present(0), 1);
    psx_mod_set_controller_source(0, nullptr);
    EXPECT_EQ(mod_controller_source_present(0), 0);
    PSXModControllerState s;
    int released = 0;
    mod_controller_source_begin_frame();
    // The sample after a removal still returns 1, with a neutral state and released set, so that
    // buttons held by the source are let go. The one after it returns 0 and clears the flag.
    ASSERT_EQ(mod_controller_source_sample(0, &s, &released), 1);
    EXPECT_EQ(released, 1);
    EXPECT_EQ(s.buttons, 0xFFFFu);
    mod_controller_source_begin_frame();
    EXPECT_EQ(mod_controller_source_sample(0, &s, &released), 0);
    EXPECT_EQ(released, 0);
    // Ports are 0 and 1; a registration for port 2 is refused.
    EXPECT_EQ(psx_mod_set_controller_source(2, test_source), 0);
}

TEST_F(ModPad, TransformRegistrationChecks) {
    // The fields are the size, a bit mask of allowed types, the initial type and the callback.
    // Mask 0x2 allows type 1 alone, so initial type 0 is refused.
    PSXModPadTransform t{24, 0x2, 0, test_transform};
    testing::internal::CaptureStderr();
    EXPECT_EQ(psx_mod_set_pad_transform(0, &t), 0);
    PSXModPadTransform bad_size{20, 0x1, 0, test_transform};
    EXPECT_EQ(psx_mod_set_pad_transform(0, &bad_size), 0);
    PSXModPadTransform no_cb{24, 0x1, 0, nullptr};
    EXPECT_EQ(psx_mod_set_pad_transform(0, &no_cb), 0);
    PSXModPadTransform wide{24, 0x10, 0, test_transform};
    EXPECT_EQ(psx_mod_set_pad_transform(0, &wide), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("callback set, allowed_types 0x2, initial_type 0"), std::string::npos) << err;
    EXPECT_NE(err.find("callback NULL"), std::string::npos);
    // None of the refused registrations may leave anything behind; 0xFFFFFFFF is the answer when
    // no transform is set.
    EXPECT_EQ(mod_pad_transform_initial_type(0), 0xFFFFFFFFu);
    // Mask 0x3 allows types 0 and 1, so initial type 1 is accepted.
    PSXModPadTransform ok{24, 0x3, 1, test_transform};
    EXPECT_EQ(psx_mod_set_pad_transform(0, &ok), 1);
    EXPECT_EQ(mod_pad_transform_initial_type(0), 1u);
}

TEST_F(ModPad, TransformOutputs) {
    PSXModPadTransform t{24, 0x2, 1, test_transform};
    ASSERT_EQ(psx_mod_set_pad_transform(1, &t), 1);
    const PSXModPadFrame frame{44, 1, 0xFFF0, 1, 2, 3, 4, 1, 0, 0, 0};
    PSXModPadOutput out;
    // Declining passes the prepared output through.
    ASSERT_EQ(mod_pad_transform_run(1, &frame, nullptr, &out), 1);
    // SetUp left g_xf_return at 0, so the callback declines. With no prepared output given, the
    // values come from the frame itself: buttons 0xFFF0 and 3 on axis2.
    EXPECT_EQ(out.buttons, 0xFFF0u);
    EXPECT_EQ(out.axis2, 3u);
    EXPECT_EQ(out.type, 1u);
    // A type the registration does not allow becomes neutral with the frame's type.
    g_xf_return = 1;
    // Type 2 would need bit 0x4 in the mask, which is 0x2. The whole output is then thrown away,
    // so its all-pressed buttons and its sticks at 9 become 0xFFFF and 0x80.
    g_xf_value = {40, 0x0000, 2, 9, 9, 9, 9, 0, 0, 0};
    testing::internal::CaptureStderr();
    ASSERT_EQ(mod_pad_transform_run(1, &frame, nullptr, &out), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("returned an invalid frame"), std::string::npos);
    EXPECT_EQ(out.buttons, 0xFFFFu);
    EXPECT_EQ(out.type, 1u);
    EXPECT_EQ(out.axis0, 0x80u);
    // A valid one is used as returned.
    g_xf_value = {40, 0x1234, 1, 5, 6, 7, 8, 0, 0, 0};
    ASSERT_EQ(mod_pad_transform_run(1, &frame, nullptr, &out), 1);
    EXPECT_EQ(out.buttons, 0x1234u);
    EXPECT_EQ(out.axis3, 8u);
    // Removal gives one neutral frame, then nothing.
    psx_mod_set_pad_transform(1, nullptr);
    // The neutral frame lets go of what the transform held. It is given once, and the next run
    // returns 0 to say that no transform is there.
    ASSERT_EQ(mod_pad_transform_run(1, &frame, nullptr, &out), 1);
    EXPECT_EQ(out.buttons, 0xFFFFu);
    EXPECT_EQ(mod_pad_transform_run(1, &frame, nullptr, &out), 0);
}

// Host callbacks for pad_ext_resolve, recording what they were given.
struct Host {
    // The defaults describe a host with no guard and a valid, idle digital pad; each test changes
    // just the fields it is about.
    int guard = 0;
    bool capture_ok = true;
    PsxNetPad local{0xFFFF, {0x80, 0x80, 0x80, 0x80}, 0, 1};
    bool have_sample = false;
    PSXModControllerState sample{};
    int sample_released = 0;
    bool released_called = false;
    bool mouse_reset = false;
    bool mouse_folded = false;
    bool transform_on = false;
    PSXModPadOutput transform_out{};
    // Starts zeroed, so a struct_size still at 0 proves that the transform was never called.
    PSXModPadFrame seen_frame{};
    bool raw_pad = false;
};

// The table keeps the Host pointer and hands it to the callbacks, so the Host must outlive the
// table. The lambdas capture nothing, which lets them convert to plain function pointers.
PadExtResolveOps make_ops(Host* h) {
    PadExtResolveOps ops{};
    ops.user = h;
    ops.guard_active = [](void* u) { return static_cast<Host*>(u)->guard; };
    ops.capture_local = [](void* u, int, PsxNetPad* pad, int) {
        Host* h = static_cast<Host*>(u);
        if (!h->capture_ok) return 0;
        *pad = h->local;
        return 1;
    };
    ops.source_sample = [](void* u, int, PSXModControllerState* s, int* rel) {
        Host* h = static_cast<Host*>(u);
        if (!h->have_sample) return 0;
        *s = h->sample;
        *rel = h->sample_released;
        return 1;
    };
    ops.source_release = [](void* u, int, PsxNetPad*) { static_cast<Host*>(u)->released_called = true; };
    // Leaves the buttons alone, so a combined button value in the result must come from
    // pad_ext_resolve itself.
    ops.source_resolve = [](void*, int, const PSXModControllerState* s, int, PsxNetPad* pad) {
        pad->type = s->analog ? 1 : 0;
        pad->analog[0] = static_cast<std::uint8_t>(s->lx);
        pad->valid = 1;
    };
    ops.mouse_reset = [](void* u) { static_cast<Host*>(u)->mouse_reset = true; };
    // Writes a fixed right-stick value, which makes the mouse's effect easy to spot in the result.
    ops.mouse_fold = [](void* u, int, int, std::uint16_t, std::uint8_t* rx, std::uint8_t*) {
        static_cast<Host*>(u)->mouse_folded = true;
        *rx = 0x99;
    };
    ops.pad_transform = [](void* u, int, const PSXModPadFrame* f, const PSXModPadOutput*, PSXModPadOutput* out) {
        Host* h = static_cast<Host*>(u);
        // Recorded before the on/off check, so a test can see the frame even when the transform
        // declines.
        h->seen_frame = *f;
        if (!h->transform_on) return 0;
        *out = h->transform_out;
        return 1;
    };
    // Sets axes 0 and 3 only; the tests look at no other raw axis.
    ops.host_pad = [](void* u, int, std::uint16_t* b, std::uint8_t* axes) {
        Host* h = static_cast<Host*>(u);
        if (!h->raw_pad) return 0;
        *b = 0xAAAA;
        axes[0] = 0x11;
        axes[3] = 0x44;
        return 1;
    };
    return ops;
}

TEST_F(ModPad, ResolveLocalPadAndMouseFold) {
    Host h;
    h.local.buttons = 0xFFEF;
    const PadExtResolveOps ops = make_ops(&h);
    PsxNetPad pad{};
    ASSERT_EQ(pad_ext_resolve(&ops, 0, &pad), 1);
    EXPECT_EQ(pad.buttons, 0xFFEF);
    EXPECT_TRUE(h.mouse_folded);
    // The right stick's x is analog[2]: 0x80 from the local pad, replaced by the mouse's 0x99.
    EXPECT_EQ(pad.analog[2], 0x99);
    // Port 1 never touches the mouse.
    Host h1;
    const PadExtResolveOps ops1 = make_ops(&h1);
    pad_ext_resolve(&ops1, 1, &pad);
    EXPECT_FALSE(h1.mouse_folded || h1.mouse_reset);
}

TEST_F(ModPad, ResolveCaptureFailure) {
    Host h;
    h.capture_ok = false;
    const PadExtResolveOps ops = make_ops(&h);
    PsxNetPad pad{};
    // A failed capture makes the whole resolve return 0, and the mouse state is still reset so
    // that no old movement is carried on.
    EXPECT_EQ(pad_ext_resolve(&ops, 0, &pad), 0);
    EXPECT_TRUE(h.mouse_reset);
}

TEST_F(ModPad, ResolveSourceButtonsCombineWithLocal) {
    Host h;
    h.have_sample = true;
    h.sample = {28, 0xFFFE, 0x33, 0x80, 0x80, 0x80, 1};
    h.local.buttons = 0xFF7F;
    const PadExtResolveOps ops = make_ops(&h);
    PsxNetPad pad{};
    ASSERT_EQ(pad_ext_resolve(&ops, 0, &pad), 1);
    // Pressed buttons are clear bits, so the two pads are joined with AND: 0xFFFE & 0xFF7F =
    // 0xFF7E.
    EXPECT_EQ(pad.buttons, 0xFF7E);  // pressed on either counts
    EXPECT_EQ(pad.type, 1);
    EXPECT_EQ(pad.analog[0], 0x33);
}

TEST_F(ModPad, ResolveSourceRelease) {
    Host h;
    h.have_sample = true;
    h.sample_released = 1;
    // The transform is switched on here to show that a release skips it.
    h.transform_on = true;
    const PadExtResolveOps ops = make_ops(&h);
    PsxNetPad pad{};
    EXPECT_EQ(pad_ext_resolve(&ops, 0, &pad), 1);
    EXPECT_TRUE(h.released_called);
    EXPECT_TRUE(h.mouse_reset);
    EXPECT_EQ(h.seen_frame.struct_size, 0u);  // no transform after a release
}

TEST_F(ModPad, ResolveTransformToNegcon) {
    Host h;
    h.transform_on = true;
    // Type 3 takes its axes from other fields than a stick pad does. axis0 goes to analog[0],
    // while the last three values, 0x61, 0x62 and 0x63, land in analog[2], analog[3] and
    // analog[1].
    h.transform_out = {40, 0x0FF0, 3, 0x55, 0, 0, 0, 0x61, 0x62, 0x63};
    h.raw_pad = true;
    const PadExtResolveOps ops = make_ops(&h);
    PsxNetPad pad{};
    ASSERT_EQ(pad_ext_resolve(&ops, 0, &pad), 1);
    // A digital local pad shows the transform the host's raw sticks.
    EXPECT_EQ(h.seen_frame.buttons, 0xAAAAu);
    EXPECT_EQ(h.seen_frame.axis0, 0x11u);
    EXPECT_EQ(h.seen_frame.axis3, 0x44u);
    EXPECT_EQ(pad.buttons, 0x0FF0);
    EXPECT_EQ(pad.type, 3);
    EXPECT_EQ(pad.analog[0], 0x55);
    EXPECT_EQ(pad.analog[1], 0x63);
    EXPECT_EQ(pad.analog[2], 0x61);
    EXPECT_EQ(pad.analog[3], 0x62);
    EXPECT_TRUE(h.mouse_reset);  // NeGcon: the mouse does not steer
}

TEST_F(ModPad, ResolveGuardNeutralisesTransform) {
    Host h;
    h.guard = 1;
    h.transform_on = true;
    // All buttons pressed and every stick off centre, so anything that leaks past the guard shows.
    // Only the type gets through.
    h.transform_out = {40, 0x0000, 1, 0x10, 0x20, 0x30, 0x40, 0, 0, 0};
    h.raw_pad = true;
    const PadExtResolveOps ops = make_ops(&h);
    PsxNetPad pad{};
    ASSERT_EQ(pad_ext_resolve(&ops, 0, &pad), 1);
    EXPECT_EQ(h.seen_frame.buttons, 0xFFFFu);  // under a guard the raw pad is not used
    EXPECT_EQ(pad.buttons, 0xFFFF);
    EXPECT_EQ(pad.type, 1);
    EXPECT_EQ(pad.analog[0], 0x80);
    EXPECT_EQ(pad.analog[3], 0x80);
    EXPECT_TRUE(h.mouse_reset);
}

// Needs no source or transform state, hence a plain TEST without the fixture.
TEST(ModPadGate, LiveOnlyWithAllHoldsClear) {
    std::uint32_t gate[10] = {};
    EXPECT_EQ(pad_ext_live(gate), 1);
    // A single non-zero entry, even the last of the ten, is enough to stop the pad being live. A
    // null gate counts as not live as well.
    gate[9] = 1;
    EXPECT_EQ(pad_ext_live(gate), 0);
    EXPECT_EQ(pad_ext_live(nullptr), 0);
}

}  // namespace
