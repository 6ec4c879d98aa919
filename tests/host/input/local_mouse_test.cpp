// The local mouse policy: the state machine with a test host and a test
// plug-in record, and the host side's registration, event filtering and pad
// folding.
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "host/input/keybinds.h"
#include "host/input/local_mouse.h"
#include "pad_input_support.h"

namespace {

// Policy times are in nanoseconds, and this is one millisecond. The limits tested below are 250 of
// these.
constexpr std::uint64_t kMs = 1000000ull;

// What the test plug-in saw and what it answers.
struct Plugin {
    // Copies of the events in the order they were sent, which is what most checks on the plug-in's
    // side compare.
    std::vector<PSXModMouseEvent> events;
    std::vector<std::uint32_t> allowed_words;
    int allow = 1;
    int sample_result = 1;
    // Struct size 16, not active, then the x and y of the stick at its centre.
    PSXModMouseSample sample_reply = {16, 0, 128, 128};
    // While false, the callback leaves the policy's sample struct as it was handed over and
    // returns only the result.
    bool sample_writes = false;
    std::vector<std::uint64_t> sample_times;
};
// The plug-in's callbacks take no context pointer, so they can only record into a global. A test
// has to assign a fresh Plugin before it relies on the contents.
Plugin g_plugin;

int plugin_allowed(std::uint32_t word) {
    g_plugin.allowed_words.push_back(word);
    return g_plugin.allow;
}
// Stores a copy, so the list does not depend on the pointer once the callback has returned.
void plugin_event(const PSXModMouseEvent* e) { g_plugin.events.push_back(*e); }
int plugin_sample(std::uint64_t now, PSXModMouseSample* s) {
    // Logged before the answer is chosen, so a refused sample still counts as a call.
    g_plugin.sample_times.push_back(now);
    if (g_plugin.sample_writes) *s = g_plugin.sample_reply;
    return g_plugin.sample_result;
}

PSXModMousePolicy record(std::uint32_t hold_mode = 0) {
    // 32 is the size install insists on. Hold mode 1 uses the right mouse button and 2 uses left
    // Alt, while 3 is refused.
    return {32, hold_mode, plugin_allowed, plugin_event, plugin_sample};
}

// The host side of a policy under test.
struct TestHost {
    bool capture_ok = true;
    std::vector<bool> captures;
    std::vector<psx::MouseControl> suppressed;
    std::vector<std::string> notices;
};

bool test_capture(void* c, bool on) {
    auto* h = static_cast<TestHost*>(c);
    // Logged whatever the answer, so the list also shows attempts that failed.
    h->captures.push_back(on);
    // Only switching the capture on can fail. Switching it off reports success even with
    // capture_ok cleared.
    return on ? h->capture_ok : true;
}
void test_suppress(void* c, psx::MouseControl control) { static_cast<TestHost*>(c)->suppressed.push_back(control); }
void test_notice(void* c, const char* text) { static_cast<TestHost*>(c)->notices.push_back(text); }

// A host on which a click may capture. Tests start from this and spoil one flag at a time.
psx::LocalMouseHost usable_host() {
    psx::LocalMouseHost h;
    h.live = h.focused = h.pad_valid = h.pad_analog = 1;
    return h;
}

// Reduces events to their kinds so that a sequence can be compared in one line: 0 release, 1
// capture, 2 motion, 3 hold begins, 4 hold ends.
std::vector<std::uint32_t> kinds(const std::vector<PSXModMouseEvent>& events) {
    std::vector<std::uint32_t> out;
    for (const auto& e : events) out.push_back(e.kind);
    return out;
}

class MousePolicyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Replaces what the test before recorded, and its answers too, such as a refusal or a
        // custom sample.
        g_plugin = Plugin{};
        // The context comes back as the first argument of the three host callbacks. host_ is
        // declared before policy_ and so outlives it.
        policy_.context = &host_;
        policy_.capture = test_capture;
        policy_.suppress = test_suppress;
        policy_.notice = test_notice;
    }

    // Installs the test record and captures with a click at `t`.
    void install_and_capture(std::uint32_t hold_mode, std::uint64_t t) {
        const PSXModMousePolicy r = record(hold_mode);
        // A failed ASSERT leaves only this helper, not the test that called it, so the test's own
        // checks still run afterwards.
        ASSERT_TRUE(policy_.install(&r));
        // The click is judged by the host state of the latest update, so an update has to come
        // first.
        policy_.update(t, usable_host());
        ASSERT_TRUE(policy_.control(t, t + kMs, psx::kMouseLeft, true, false));
        ASSERT_TRUE(policy_.captured);
        // Drops the events of the install and of the capture, so the caller sees only what happens
        // next. The suppressed list is not cleared and still holds the left click.
        g_plugin.events.clear();
        host_.captures.clear();
    }

    TestHost host_;
    psx::LocalMousePolicy policy_;
};

TEST_F(MousePolicyTest, InstallChecksTheRecord) {
    // Five records, each with a single defect, so that a rejection points to one check: a size of
    // 31, hold mode 3, or one of the three callbacks missing.
    PSXModMousePolicy bad_size = record(), bad_hold = record(3), no_allowed = record(), no_event = record(),
                      no_sample = record();
    bad_size.struct_size = 31;
    no_allowed.allowed = nullptr;
    no_event.on_event = nullptr;
    no_sample.sample = nullptr;
    EXPECT_FALSE(policy_.install(nullptr));
    for (const PSXModMousePolicy* r : {&bad_size, &bad_hold, &no_allowed, &no_event, &no_sample})
        EXPECT_FALSE(policy_.install(r));
    EXPECT_FALSE(policy_.installed());
    // A rejected record must not have its callbacks called.
    EXPECT_TRUE(g_plugin.events.empty());

    const PSXModMousePolicy good = record(2);
    EXPECT_TRUE(policy_.install(&good));
    EXPECT_TRUE(policy_.installed());
    EXPECT_EQ(policy_.hold_control(), psx::kMouseLeftAlt);
    // Installing sends one release at time 0, so the plug-in starts from a known state. Tests that
    // count events clear the list after this.
    ASSERT_EQ(kinds(g_plugin.events), std::vector<std::uint32_t>{0});  // the new plug-in's release
    EXPECT_EQ(g_plugin.events[0].struct_size, 32u);
    EXPECT_EQ(g_plugin.events[0].time, 0u);
    // A second install fails even with a good record; clear has to come first.
    EXPECT_FALSE(policy_.install(&good)) << "one is already installed";
}

TEST_F(MousePolicyTest, ClickCapturesAndReleaseEndsTheCapture) {
    const PSXModMousePolicy r = record();
    ASSERT_TRUE(policy_.install(&r));
    const std::uint64_t t = 5000 * kMs;
    policy_.update(t, usable_host());
    g_plugin.events.clear();
    // The first time is when the event happened and the second is the present. The click is 10 ms
    // old here, well within the limit.
    EXPECT_TRUE(policy_.control(t, t + 10 * kMs, psx::kMouseLeft, true, false));
    EXPECT_TRUE(policy_.captured);
    EXPECT_EQ(host_.captures, std::vector<bool>{true});
    EXPECT_EQ(host_.suppressed, std::vector<psx::MouseControl>{psx::kMouseLeft});
    ASSERT_EQ(kinds(g_plugin.events), std::vector<std::uint32_t>{1});
    // The plug-in gets the time of the click itself, t, not the t + 10 ms at which it was handled.
    EXPECT_EQ(g_plugin.events[0].time, t);
    EXPECT_FALSE(g_plugin.allowed_words.empty());
    // Permission is asked with 0xFFFF, the value a pad word has when no button is held.
    EXPECT_EQ(g_plugin.allowed_words.back(), 0xFFFFu);

    EXPECT_TRUE(policy_.control(t + 50 * kMs, t + 60 * kMs, psx::kMouseLeft, false, false));
    EXPECT_FALSE(policy_.captured);
    EXPECT_EQ(host_.captures, (std::vector<bool>{true, false}));
    EXPECT_EQ(kinds(g_plugin.events), (std::vector<std::uint32_t>{1, 0}));
    // The epoch likewise takes the event's time, t + 50 ms, not the t + 60 ms of its handling.
    EXPECT_EQ(policy_.epoch, t + 50 * kMs);
    // A second release consumes nothing.
    EXPECT_FALSE(policy_.control(t + 70 * kMs, t + 70 * kMs, psx::kMouseLeft, false, false));
}

TEST_F(MousePolicyTest, ClickNeedsAUsableHostAndPermission) {
    const PSXModMousePolicy r = record();
    ASSERT_TRUE(policy_.install(&r));
    const std::uint64_t t = 1000 * kMs;
    // The pointer to member lets each row name the one flag it changes on an otherwise usable
    // host, so a refusal can have no other cause.
    const struct {
        const char* what;
        std::uint8_t psx::LocalMouseHost::*flag;
        std::uint8_t value;
    } cases[] = {
        {"not live", &psx::LocalMouseHost::live, 0},
        {"not focused", &psx::LocalMouseHost::focused, 0},
        {"no valid pad", &psx::LocalMouseHost::pad_valid, 0},
        {"digital pad", &psx::LocalMouseHost::pad_analog, 0},
        {"right stick busy", &psx::LocalMouseHost::stick_busy, 1},
        {"Start held", &psx::LocalMouseHost::start_held, 1},
    };
    for (const auto& c : cases) {
        psx::LocalMouseHost h = usable_host();
        h.*(c.flag) = c.value;
        policy_.update(t, h);
        EXPECT_FALSE(policy_.control(t, t, psx::kMouseLeft, true, false)) << c.what;
        // Lets the button go, so that the next row's click is a fresh press.
        policy_.control(t, t, psx::kMouseLeft, false, false);
        EXPECT_FALSE(policy_.captured) << c.what;
    }
    // Now the host is fully usable and the plug-in's answer alone stops the click.
    g_plugin.allow = 0;
    policy_.update(t, usable_host());
    EXPECT_FALSE(policy_.control(t, t, psx::kMouseLeft, true, false)) << "plug-in refuses";
    g_plugin.allow = 1;
    policy_.control(t, t, psx::kMouseLeft, false, false);
    // The last argument marks a repeat. Permission is back and the button was released, so the
    // repeat is the only reason left to refuse.
    EXPECT_FALSE(policy_.control(t, t, psx::kMouseLeft, true, true)) << "key repeat";
    // Refusals are decided before the host is asked, so no attempt at a capture was made in the
    // whole test.
    EXPECT_TRUE(host_.captures.empty());
}

TEST_F(MousePolicyTest, StaleClickDoesNotCaptureAndReleasesThePlugin) {
    const PSXModMousePolicy r = record();
    ASSERT_TRUE(policy_.install(&r));
    const std::uint64_t t = 1000 * kMs;
    // Keeps the updates current, so the age of the click is the only thing out of range: 251 ms
    // against a limit of 250.
    policy_.update(t + 251 * kMs, usable_host());
    g_plugin.events.clear();
    EXPECT_FALSE(policy_.control(t, t + 251 * kMs, psx::kMouseLeft, true, false));
    EXPECT_FALSE(policy_.captured);
    EXPECT_TRUE(host_.captures.empty());
    // The plug-in is sent a release even though no capture had begun.
    EXPECT_EQ(kinds(g_plugin.events), std::vector<std::uint32_t>{0});
    // A click from the future is refused likewise.
    policy_.control(0, t + 251 * kMs, psx::kMouseLeft, false, false);
    // The event is 49 ms ahead of the present, 300 against 251, and is refused as well.
    EXPECT_FALSE(policy_.control(t + 300 * kMs, t + 251 * kMs, psx::kMouseLeft, true, false));
}

TEST_F(MousePolicyTest, FocusLostWhileHeldEndsTheCaptureAndTheButtonUpIsStillConsumed) {
    const std::uint64_t t = 1000 * kMs;
    install_and_capture(0, t);
    policy_.reset();  // what the host does when the window loses focus
    EXPECT_FALSE(policy_.captured);
    EXPECT_EQ(host_.captures, std::vector<bool>{false});
    EXPECT_EQ(kinds(g_plugin.events), std::vector<std::uint32_t>{0});
    // The press was consumed, so its release is consumed too, even though the capture ended in
    // between. Otherwise the host would see a button-up with no button-down. This happens once:
    // the next release is passed on.
    EXPECT_TRUE(policy_.control(t + 20 * kMs, t + 20 * kMs, psx::kMouseLeft, false, false));
    EXPECT_FALSE(policy_.control(t + 30 * kMs, t + 30 * kMs, psx::kMouseLeft, false, false));
}

TEST_F(MousePolicyTest, FailedCaptureKeepsNativeControlsWithOneNotice) {
    const PSXModMousePolicy r = record();
    ASSERT_TRUE(policy_.install(&r));
    host_.capture_ok = false;
    const std::uint64_t t = 1000 * kMs;
    policy_.update(t, usable_host());
    // The click counts as consumed although the capture failed.
    EXPECT_TRUE(policy_.control(t, t, psx::kMouseLeft, true, false));
    EXPECT_FALSE(policy_.captured);
    // A failed attempt is followed by a call to switch the capture off, so nothing stays half
    // captured on the host's side.
    EXPECT_EQ(host_.captures, (std::vector<bool>{true, false}));
    EXPECT_TRUE(policy_.control(t + kMs, t + kMs, psx::kMouseLeft, false, false)) << "its button-up is consumed";
    // A second attempt fails in the same way but adds no second notice.
    EXPECT_TRUE(policy_.control(t + 2 * kMs, t + 2 * kMs, psx::kMouseLeft, true, false));
    EXPECT_EQ(host_.notices, std::vector<std::string>{"Mouse capture failed; native controls remain active"});
    // Clearing forgets the installed record, the notice already shown and the button still held
    // from the click above, so the next click is a new attempt.
    policy_.clear();
    EXPECT_FALSE(policy_.installed());
    ASSERT_TRUE(policy_.install(&r));
    policy_.update(t, usable_host());
    policy_.control(t, t, psx::kMouseLeft, true, false);
    EXPECT_EQ(host_.notices.size(), 2u) << "shown again after the policy was cleared";
}

// The hold control can also be one of player 1's bindings. The binding then wins: the hold is
// switched off with a notice, but the capture itself goes on.
TEST_F(MousePolicyTest, HoldBoundToPlayerOneGivesOneNoticeAndNoHold) {
    const std::uint64_t t = 1000 * kMs;
    install_and_capture(2, t);
    psx::LocalMouseHost bound = usable_host();
    bound.hold_bound = 1;
    policy_.update(t + 2 * kMs, bound);
    // A second update in the same state must not repeat the notice.
    policy_.update(t + 3 * kMs, bound);
    EXPECT_EQ(host_.notices, std::vector<std::string>{"Mouse hold disabled: control is bound to P1"});
    // While latched, a press of the hold control does not start a hold.
    EXPECT_TRUE(policy_.hold_latched);
    EXPECT_FALSE(policy_.control(t + 4 * kMs, t + 4 * kMs, psx::kMouseLeftAlt, true, false));
    EXPECT_FALSE(policy_.hold_active);
    EXPECT_TRUE(g_plugin.events.empty());
    policy_.control(t + 5 * kMs, t + 5 * kMs, psx::kMouseLeftAlt, false, false);

    // Unbound: the hold works.
    policy_.update(t + 6 * kMs, usable_host());
    // The result is false even though the hold starts: the hold control is passed on to the host,
    // unlike the capturing click.
    EXPECT_FALSE(policy_.control(t + 7 * kMs, t + 7 * kMs, psx::kMouseLeftAlt, true, false));
    EXPECT_TRUE(policy_.hold_active);
    EXPECT_FALSE(policy_.control(t + 8 * kMs, t + 9 * kMs, psx::kMouseLeftAlt, false, false));
    ASSERT_EQ(kinds(g_plugin.events), (std::vector<std::uint32_t>{3, 4}));
    EXPECT_EQ(g_plugin.events[0].time, t + 7 * kMs);
    // The event that ends a hold carries time 0, while last_event keeps the real time of the
    // release, t + 8 ms.
    EXPECT_EQ(g_plugin.events[1].time, 0u);
    EXPECT_EQ(policy_.last_event, t + 8 * kMs);

    // Bound again while the hold is active: it ends, and the notice returns.
    policy_.control(t + 10 * kMs, t + 10 * kMs, psx::kMouseLeftAlt, true, false);
    policy_.update(t + 11 * kMs, bound);
    EXPECT_FALSE(policy_.hold_active);
    // The update alone ends the hold: the second 4 is sent without any key-up.
    EXPECT_EQ(kinds(g_plugin.events), (std::vector<std::uint32_t>{3, 4, 3, 4}));
    // The notice may be shown again because the control was unbound in between.
    EXPECT_EQ(host_.notices.size(), 2u);
    EXPECT_TRUE(policy_.captured);
}

TEST_F(MousePolicyTest, HoldDownBeforeTheClickIsLatched) {
    const std::uint64_t t = 1000 * kMs;
    const PSXModMousePolicy r = record(1);
    ASSERT_TRUE(policy_.install(&r));
    policy_.update(t, usable_host());
    // Pressed before there is a capture, so it must not count as a hold once the capture begins.
    policy_.control(t, t, psx::kMouseRight, true, false);
    ASSERT_TRUE(policy_.control(t + kMs, t + kMs, psx::kMouseLeft, true, false));
    // The latch stays until the control has been released once.
    EXPECT_TRUE(policy_.hold_latched);
    g_plugin.events.clear();
    // A repeat from the button still being down does not get past the latch.
    policy_.control(t + 2 * kMs, t + 2 * kMs, psx::kMouseRight, true, true);
    EXPECT_FALSE(policy_.hold_active);
    // Lifts the latch without an event, because no hold was active. The fresh press after it sends
    // the single 3 checked below.
    policy_.control(t + 3 * kMs, t + 3 * kMs, psx::kMouseRight, false, false);
    policy_.control(t + 4 * kMs, t + 4 * kMs, psx::kMouseRight, true, false);
    EXPECT_TRUE(policy_.hold_active);
    EXPECT_EQ(kinds(g_plugin.events), std::vector<std::uint32_t>{3});
}

TEST_F(MousePolicyTest, EscapeEndsTheCaptureAndIsConsumed) {
    const std::uint64_t t = 1000 * kMs;
    install_and_capture(0, t);
    // The capturing click is still in this list, as the helper does not clear it.
    host_.suppressed.clear();
    // Escape is consumed only because it ends a capture. Without one, the same key is passed on at
    // the end of this test.
    EXPECT_TRUE(policy_.control(t + 5 * kMs, t + 5 * kMs, psx::kMouseEscape, true, false));
    EXPECT_FALSE(policy_.captured);
    EXPECT_EQ(host_.suppressed, std::vector<psx::MouseControl>{psx::kMouseEscape});
    EXPECT_EQ(kinds(g_plugin.events), std::vector<std::uint32_t>{0});
    // Without a capture Escape belongs to the host.
    EXPECT_FALSE(policy_.control(t + 6 * kMs, t + 6 * kMs, psx::kMouseEscape, true, false));
}

TEST_F(MousePolicyTest, MotionEvents) {
    const std::uint64_t t = 1000 * kMs;
    install_and_capture(0, t);
    // Happened at 2 ms and handled at 3 ms: the plug-in is given the earlier time.
    policy_.motion(t + 2 * kMs, t + 3 * kMs, 3.5, -2.0);
    ASSERT_EQ(kinds(g_plugin.events), std::vector<std::uint32_t>{2});
    EXPECT_EQ(g_plugin.events[0].time, t + 2 * kMs);
    EXPECT_EQ(g_plugin.events[0].dx, 3.5);
    EXPECT_EQ(g_plugin.events[0].dy, -2.0);
    // Nothing is sent, but last_event still moves forward. A later motion with an older time would
    // therefore count as out of order.
    policy_.motion(t + 4 * kMs, t + 4 * kMs, 0.0, 0.0);
    EXPECT_EQ(g_plugin.events.size(), 1u) << "no motion, no event";
    EXPECT_TRUE(policy_.captured);
    EXPECT_EQ(policy_.last_event, t + 4 * kMs);
    // The largest motion tested as accepted. The 2e9 in the table below ends the capture, so the
    // limit lies from 1e9 up to below 2e9.
    policy_.motion(t + 5 * kMs, t + 5 * kMs, 1e9, -1e9);
    EXPECT_TRUE(policy_.captured) << "1e9 is still accepted";

    // Each case: a fresh capture at tc whose last accepted event is at tc + 2 ms.
    const struct {
        const char* what;
        std::uint64_t time, now;  // after tc
        double dx, dy;
    } ending[] = {
        {"2e9", 3 * kMs, 3 * kMs, 2e9, 0.0},
        {"not finite", 3 * kMs, 3 * kMs, std::numeric_limits<double>::quiet_NaN(), 0.0},
        {"infinite", 3 * kMs, 3 * kMs, 0.0, -std::numeric_limits<double>::infinity()},
        {"older than the last event", 1 * kMs, 3 * kMs, 1.0, 1.0},
        {"older than 250 ms", 3 * kMs, 254 * kMs, 1.0, 1.0},
        {"from the future", 9 * kMs, 3 * kMs, 1.0, 1.0},
    };
    for (size_t i = 0; i < sizeof ending / sizeof ending[0]; ++i) {
        const auto& c = ending[i];
        // Places each case a second after the one before, so time runs forward from case to case:
        // the first starts at 2000 ms, the second at 3000 ms.
        const std::uint64_t tc = t + (i + 1) * 1000 * kMs;
        // Needed before the helper, since install refuses while a record is in place.
        policy_.clear();
        install_and_capture(0, tc);
        policy_.motion(tc + 2 * kMs, tc + 2 * kMs, 1.0, 1.0);
        g_plugin.events.clear();
        policy_.motion(tc + c.time, tc + c.now, c.dx, c.dy);
        EXPECT_FALSE(policy_.captured) << c.what;
        // Only the release arrives: the motion that ended the capture is not delivered.
        EXPECT_EQ(kinds(g_plugin.events), std::vector<std::uint32_t>{0}) << c.what;
        EXPECT_EQ(host_.captures, std::vector<bool>{false}) << c.what;
    }
    // The one event is the last row's release. After it, motion without a capture adds nothing.
    policy_.motion(t, t, 1.0, 1.0);
    EXPECT_EQ(g_plugin.events.size(), 1u) << "no capture: nothing sent";
}

TEST_F(MousePolicyTest, SampleDrivesTheRightStickOrEndsTheCapture) {
    const std::uint64_t t = 1000 * kMs;
    install_and_capture(0, t);
    std::uint8_t x = 128, y = 128;
    g_plugin.sample_writes = true;
    // An active reply replaces both stick values, 200 for x and 50 for y.
    g_plugin.sample_reply = {16, 1, 200, 50};
    policy_.sample(t + 2 * kMs, &x, &y);
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 50);
    EXPECT_EQ(g_plugin.sample_times.back(), t + 2 * kMs);
    // Inactive is a valid answer: its coordinates are ignored, the stick keeps 200 and 50, and the
    // capture goes on.
    g_plugin.sample_reply = {16, 0, 10, 10};
    policy_.sample(t + 3 * kMs, &x, &y);
    EXPECT_EQ(x, 200) << "inactive: the stick stays";
    EXPECT_TRUE(policy_.captured);

    // Each row breaks one rule. The size must be 16, active must be 0 or 1, both coordinates must
    // fit in a byte, and the callback must not return 0.
    const struct {
        const char* what;
        PSXModMouseSample reply;
        int result;
    } ending[] = {
        {"active 2", {16, 2, 100, 100}, 1},
        {"another struct size", {15, 1, 100, 100}, 1},
        {"x above 255", {16, 1, 256, 100}, 1},
        {"y above 255", {16, 1, 100, 300}, 1},
        {"refused", {16, 1, 100, 100}, 0},
    };
    for (const auto& c : ending) {
        // On the first pass this release ends the running capture. On later passes the bad sample
        // has already ended it, and this only lets the button go before the new click.
        policy_.control(t + 4 * kMs, t + 4 * kMs, psx::kMouseLeft, false, false);
        ASSERT_TRUE(policy_.control(t + 4 * kMs, t + 4 * kMs, psx::kMouseLeft, true, false)) << c.what;
        g_plugin.events.clear();
        host_.captures.clear();
        g_plugin.sample_reply = c.reply;
        g_plugin.sample_result = c.result;
        x = y = 128;
        policy_.sample(t + 5 * kMs, &x, &y);
        EXPECT_FALSE(policy_.captured) << c.what;
        EXPECT_EQ(host_.captures, std::vector<bool>{false}) << c.what;
        EXPECT_EQ(kinds(g_plugin.events), std::vector<std::uint32_t>{0}) << c.what;
        // The stick is left at the centre, so not even the valid half of a bad reply is used.
        EXPECT_EQ(x, 128) << c.what;
        g_plugin.sample_result = 1;
    }
}

TEST_F(MousePolicyTest, UpdateGapsAndWithdrawnPermissionEndTheCapture) {
    const std::uint64_t t = 1000 * kMs;
    install_and_capture(0, t);
    // 200 ms after the last update is within the limit.
    policy_.update(t + 200 * kMs, usable_host());
    EXPECT_TRUE(policy_.captured);
    // 451 - 200 = 251 ms since the last update, one more than allowed.
    policy_.update(t + 451 * kMs, usable_host());
    EXPECT_FALSE(policy_.captured) << "more than 250 ms between updates";

    policy_.control(t + 451 * kMs, t + 451 * kMs, psx::kMouseLeft, false, false);
    ASSERT_TRUE(policy_.control(t + 452 * kMs, t + 452 * kMs, psx::kMouseLeft, true, false));
    // 400 ms lies before the update at 451 ms. Time running backwards is treated like too long a
    // gap.
    policy_.update(t + 400 * kMs, usable_host());
    EXPECT_FALSE(policy_.captured) << "time ran backwards";

    // Brings the clock forward again, so that the next click can capture.
    policy_.update(t + 460 * kMs, usable_host());
    policy_.control(t + 460 * kMs, t + 460 * kMs, psx::kMouseLeft, false, false);
    ASSERT_TRUE(policy_.control(t + 461 * kMs, t + 461 * kMs, psx::kMouseLeft, true, false));
    psx::LocalMouseHost menu = usable_host();
    // Every other flag stays good, so the loss of live input alone ends the capture.
    menu.live = 0;
    policy_.update(t + 462 * kMs, menu);
    EXPECT_FALSE(policy_.captured) << "input no longer live";
}

// Covers a button-up that did not arrive as an event: the policy is told the actual state of the
// button and catches up.
TEST_F(MousePolicyTest, SyncLeftReleasesAButtonLetGoUnseen) {
    const std::uint64_t t = 1000 * kMs;
    install_and_capture(0, t);
    // The button is still down, which agrees with what the policy knows, so nothing changes.
    policy_.sync_left(t + 5 * kMs, true);
    EXPECT_TRUE(policy_.captured);
    const std::uint64_t epoch = policy_.epoch;
    policy_.sync_left(t + 5 * kMs, false);
    EXPECT_FALSE(policy_.captured);
    EXPECT_FALSE(policy_.left_down);
    EXPECT_EQ(policy_.epoch, policy_.last_update) << "the epoch never advances to time 0";
    // The epoch must not go back either, so it is compared with the value read before the release.
    EXPECT_GE(policy_.epoch, epoch);
}

// ---- host side --------------------------------------------------------------------

SDL_Event key_event(Uint32 type, SDL_Scancode sc, SDL_Window* window) {
    SDL_Event e;
    // Fields not set below stay 0, the repeat flag among them, so these events count as first
    // presses.
    SDL_zero(e);
    e.type = type;
    // Taken from SDL's clock, so that the event looks as if it had just happened.
    e.key.timestamp = SDL_GetTicks();
    // With no window the id is 0, which is not the id of a real window.
    e.key.windowID = window ? SDL_GetWindowID(window) : 0;
    e.key.keysym.scancode = sc;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

SDL_Event button_event(Uint32 type, Uint8 button, Uint32 which) {
    SDL_Event e;
    SDL_zero(e);
    e.type = type;
    e.button.timestamp = SDL_GetTicks();
    e.button.button = button;
    // The window id stays 0 here; a test that needs one sets it afterwards.
    e.button.which = which;
    return e;
}

TEST_F(PadInputTest, RegistrationRejectionsAreReported) {
    g_plugin = Plugin{};
    PSXModMousePolicy bad = record();
    bad.struct_size = 24;
    ::testing::internal::CaptureStderr();
    // A null record is reported with struct_size 0, and the one below with its own 24.
    EXPECT_EQ(psx_mod_set_local_mouse_policy(nullptr), 0);
    EXPECT_EQ(psx_mod_set_local_mouse_policy(&bad), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "quillomar: local mouse policy rejected (null/invalid, struct_size 0 expected 32, or one is already "
              "registered)\n"
              "quillomar: local mouse policy rejected (null/invalid, struct_size 24 expected 32, or one is already "
              "registered)\n");
    EXPECT_FALSE(psx_local_mouse_installed());
    const PSXModMousePolicy good = record();
    EXPECT_EQ(psx_mod_set_local_mouse_policy(&good), 1);
    EXPECT_TRUE(psx_local_mouse_installed());
    ::testing::internal::CaptureStderr();
    // The size is right this time, so the message shows 32 against 32 and the record already
    // registered is the reason for the refusal.
    EXPECT_EQ(psx_mod_set_local_mouse_policy(&good), 0);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("struct_size 32 expected 32"), std::string::npos);
    // The registration is global, so it is removed before the next test.
    psx_local_mouse_clear();
    EXPECT_FALSE(psx_local_mouse_installed());
}

TEST_F(PadInputTest, SuppressedControlsAreConsumedUntilReleased) {
    // No policy: a suppressed bind code swallows its events up to its release.
    psx_keybinds_suppress_control(1, 41);
    psx_keybinds_suppress_control(1, 513);
    SDL_Event down = key_event(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, nullptr);
    SDL_Event up = key_event(SDL_KEYUP, SDL_SCANCODE_ESCAPE, nullptr);
    EXPECT_TRUE(psx_local_mouse_event(&down));
    // The release is still swallowed, and it removes the mark. The same key-down is then passed
    // on.
    EXPECT_TRUE(psx_local_mouse_event(&up));
    EXPECT_FALSE(psx_local_mouse_event(&down));
    SDL_Event click = button_event(SDL_MOUSEBUTTONDOWN, 1, 0);
    SDL_Event release = button_event(SDL_MOUSEBUTTONUP, 1, 0);
    EXPECT_TRUE(psx_local_mouse_event(&click));
    EXPECT_TRUE(psx_local_mouse_event(&release));
    EXPECT_FALSE(psx_local_mouse_event(&click));
    SDL_Event other = key_event(SDL_KEYDOWN, SDL_SCANCODE_J, nullptr);
    EXPECT_FALSE(psx_local_mouse_event(&other));

    // With a policy: Escape on the game window, suppressed by a capture it
    // ended, is consumed until its key-up.
    g_plugin = Plugin{};
    const PSXModMousePolicy r = record();
    ASSERT_EQ(psx_mod_set_local_mouse_policy(&r), 1);
    SDL_Window* window = SDL_CreateWindow("pad input", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    // Ties the policy to this window, so the events below have to carry its id.
    psx_local_mouse_begin(window, true);
    psx_keybinds_suppress_control(1, 41);
    SDL_Event win_down = key_event(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, window);
    SDL_Event win_up = key_event(SDL_KEYUP, SDL_SCANCODE_ESCAPE, window);
    EXPECT_TRUE(psx_local_mouse_event(&win_down));
    // Consuming the key-up also clears the mark in the binding tables, which the next line checks.
    EXPECT_TRUE(psx_local_mouse_event(&win_up));
    EXPECT_FALSE(psx_keybinds_control_suppressed(1, 41));
    EXPECT_FALSE(psx_local_mouse_event(&win_down));
    // A hidden window has no focus: a click there starts nothing.
    SDL_Event win_click = button_event(SDL_MOUSEBUTTONDOWN, 1, 0);
    // The id of the right window, so the missing focus is what makes the click fail.
    win_click.button.windowID = SDL_GetWindowID(window);
    EXPECT_FALSE(psx_local_mouse_event(&win_click));
    // A click that did not capture must leave no mark, or a later press of the button would be
    // swallowed.
    EXPECT_FALSE(psx_keybinds_control_suppressed(1, 513));
    // Clears the policy while the window it was given still exists.
    psx_local_mouse_clear();
    SDL_DestroyWindow(window);
}

TEST_F(PadInputTest, PadFoldLeavesTheStickAloneWithoutACapture) {
    std::uint8_t rx = 128, ry = 128;
    // No policy is registered at this point, and the stick must pass through unchanged.
    psx_local_mouse_pad(true, true, 0xFFFF, &rx, &ry);
    EXPECT_EQ(rx, 128);
    g_plugin = Plugin{};
    // The plug-in is ready to push the stick to 10, 10, so an unwanted sample would show up in rx.
    g_plugin.sample_writes = true;
    g_plugin.sample_reply = {16, 1, 10, 10};
    const PSXModMousePolicy r = record();
    ASSERT_EQ(psx_mod_set_local_mouse_policy(&r), 1);
    psx_local_mouse_pad(true, true, 0xFFFF, &rx, &ry);
    EXPECT_EQ(rx, 128);
    // The plug-in is not even asked, which is a stronger check than the unchanged stick alone.
    EXPECT_TRUE(g_plugin.sample_times.empty()) << "sampled only while captured";
    psx_local_mouse_reset();
    // After a reset the latest event the plug-in holds is a release, even though nothing was
    // captured.
    EXPECT_EQ(kinds(g_plugin.events).back(), 0u);
}

}  // namespace
