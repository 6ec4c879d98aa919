// The netplay and lobby entry points of a build without the netplay library.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "devices/sio/sio.h"
#include "host/netplay/netplay.h"
#include "mods/psx_mod.h"
#include "runtime/cpu/cpu_state.h"

// A game's netplay profile; the runtime reads it by pointer, so its rollback
// switch can change between cases.
PSXModNetplayProfile g_profile = {"test.sim", "1", 1, 1, 0, 0, nullptr, nullptr, 0, nullptr, nullptr, nullptr, nullptr};

namespace {

// SetUp clears just these names, so a variable that a fixture case sets has to be listed here or
// it leaks into the next case.
const char* const k_env[] = {"PSX_NETPLAY",     "PSX_NET_SLOT",          "PSX_NET_HOST_SPECTATES", "PSX_NET_SLOTS",
                             "PSX_NET_INPUT_PLAYER", "PSX_NET_DELAY",    "PSX_NET_PREDICTION",     "PSX_NET_FORCE_TURN",
                             "PSX_NET_TRANSPORT", "PSX_NET_MODE",        "PSX_NET_GUEST_MEMCARD",  "PSX_NET_SESSION_ID",
                             "PSX_NET_BIND",     "PSX_NET_PEER",         "PSX_NET_LOBBY_URL"};

// The environment belongs to the whole process, so the fixture clears its variables both before
// and after a case. Settings from the caller's shell then cannot change the expected values, and
// later tests do not inherit overrides.
class NetplayConfig : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* v : k_env) unsetenv(v);
    }
    void TearDown() override { SetUp(); }
    // Builds a configuration in two steps: defaults first, then the environment on top, since the
    // reverse order would overwrite the overrides. Variables set here stay set when it returns; a
    // test that calls it twice with different names must clear the first ones itself.
    PsxNetplayConfig with_env(std::initializer_list<std::pair<const char*, const char*>> vars) {
        for (auto [k, v] : vars) setenv(k, v, 1);
        PsxNetplayConfig c;
        // Fills the struct with a non-zero pattern, so that a field the defaults forget shows up
        // as 0x5A5A5A5A instead of passing by luck as zero.
        std::memset(&c, 0x5A, sizeof c);
        psx_netplay_config_defaults(&c);
        psx_netplay_apply_env(&c);
        return c;
    }
};

TEST_F(NetplayConfig, Defaults) {
    const PsxNetplayConfig c = with_env({});
    EXPECT_EQ(c.enabled, 0);
    EXPECT_EQ(c.slots, 2);
    EXPECT_EQ(c.input_player, -1);
    EXPECT_EQ(c.delay, 2);
    EXPECT_EQ(c.prediction, 4);
    EXPECT_EQ(c.session_id, 1u);
    EXPECT_STREQ(c.bind_addr, "0.0.0.0:7777");
    EXPECT_STREQ(c.peer_addr, "");
    EXPECT_EQ(c.transport, 0);
    EXPECT_EQ(c.mode, 0);
}

TEST_F(NetplayConfig, EnvironmentOverrides) {
    struct Case {
        const char* var;
        const char* value;
        // A pointer to member lets one loop check a different int field in each row.
        int PsxNetplayConfig::*field;
        int expected;
    };
    // The switches are not parsed as words: "no" turns netplay on, while "0" leaves it off.
    // Transport names do not match in mixed case: "LAN" gives 2, but "Lan" stays at the default 0.
    const Case cases[] = {
        {"PSX_NETPLAY", "0", &PsxNetplayConfig::enabled, 0},
        {"PSX_NETPLAY", "no", &PsxNetplayConfig::enabled, 1},
        {"PSX_NETPLAY", "", &PsxNetplayConfig::enabled, 0},
        {"PSX_NET_TRANSPORT", "Lan", &PsxNetplayConfig::transport, 0},
        {"PSX_NET_TRANSPORT", "LAN", &PsxNetplayConfig::transport, 2},
        {"PSX_NET_TRANSPORT", "ice", &PsxNetplayConfig::transport, 1},
        {"PSX_NET_MODE", "rb", &PsxNetplayConfig::mode, 1},
        {"PSX_NET_MODE", "delay-sync", &PsxNetplayConfig::mode, 0},
        {"PSX_NET_HOST_SPECTATES", "yes", &PsxNetplayConfig::host_spectates, 1},
        {"PSX_NET_HOST_SPECTATES", "0", &PsxNetplayConfig::host_spectates, 0},
        {"PSX_NET_SLOT", "3", &PsxNetplayConfig::slot, 3},
        {"PSX_NET_DELAY", "7", &PsxNetplayConfig::delay, 7},
    };
    for (const Case& c : cases) {
        // Removes the variable of the previous row, which with_env leaves set, so each row is
        // tested alone.
        SetUp();
        const PsxNetplayConfig cfg = with_env({{c.var, c.value}});
        EXPECT_EQ(cfg.*(c.field), c.expected) << c.var << "=" << c.value;
    }
}

// The registered profile limits what the environment may ask for: "rb" asks for mode 1, but with
// the rollback switch at 0 the result is mode 0. The profile is registered once and its switch
// flipped afterwards, which works because the runtime keeps the pointer.
TEST_F(NetplayConfig, ProfileWithoutRollbackForcesDelayMode) {
    ASSERT_EQ(psx_mod_register_netplay_profile(&g_profile), 1);
    g_profile.rollback_supported = 0;
    EXPECT_EQ(with_env({{"PSX_NET_MODE", "rb"}}).mode, 0);
    // The switch also has to end at 1: the profile stays registered after this test, and
    // EnvironmentOverrides expects "rb" to give mode 1 in whatever order the tests run.
    g_profile.rollback_supported = 1;
    EXPECT_EQ(with_env({{"PSX_NET_MODE", "rollback"}}).mode, 1);
}

TEST_F(NetplayConfig, AddressesAreCutToTheirFields) {
    const std::string long_peer(80, 'p');
    const PsxNetplayConfig c = with_env({{"PSX_NET_BIND", "127.0.0.1:9000"}, {"PSX_NET_PEER", long_peer.c_str()},
                                         {"PSX_NET_SESSION_ID", "77"}});
    EXPECT_STREQ(c.bind_addr, "127.0.0.1:9000");
    // The 80 characters are cut to 63 and a terminator. Building the string reads up to that
    // terminator, so the comparison checks both the length and the ending.
    EXPECT_EQ(std::string(c.peer_addr), std::string(63, 'p'));
    EXPECT_EQ(c.session_id, 77u);
}

// An axis from 105 to 151, which is 128 plus or minus 23, snaps to 128; 104 and 152 are the
// nearest values that survive. Types 1 and 2 apply this to all four axes, type 3 to the first one
// alone, so its other axes keep 110. Type 0 centres everything, and the unknown type 9 is turned
// into type 0.
TEST(NetplayPad, NormalisationSnapsTheDeadZone) {
    struct Case {
        uint8_t type;
        uint8_t in[4];
        uint8_t out_type;
        uint8_t out[4];
    };
    const Case cases[] = {
        {1, {104, 105, 151, 152}, 1, {104, 128, 128, 152}},
        {2, {105, 0, 255, 151}, 2, {128, 0, 255, 128}},
        {3, {110, 110, 110, 110}, 3, {128, 110, 110, 110}},
        {0, {1, 2, 3, 4}, 0, {128, 128, 128, 128}},
        {9, {1, 2, 3, 4}, 0, {128, 128, 128, 128}},
    };
    for (const Case& c : cases) {
        // The last field, valid, starts at 0, so the check for 1 below proves that normalising
        // sets it.
        PsxNetPad p{0xFFFF, {c.in[0], c.in[1], c.in[2], c.in[3]}, c.type, 0};
        psx_netplay_normalize_pad(&p);
        EXPECT_EQ(p.valid, 1);
        EXPECT_EQ(p.type, c.out_type);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(p.analog[i], c.out[i]) << "type " << int(c.type) << " axis " << i;
    }
}

// A pad of type 1 arrives as buttons and sticks. A pad of type 3 is spread over two readers: the
// negcon values come from analog[2], analog[3] and analog[1], in that order, while analog[0]
// becomes the first stick axis and the second stick axis rests at 0x80.
TEST(NetplayPad, HandOverReachesTheSerialPortForPortsZeroAndOneOnly) {
    // The serial port's pad state is global, so it is initialised before the pads are handed over.
    sio_init();
    PsxNetPad analog{0xFFF7, {10, 20, 30, 40}, 1, 1};
    psx_pad_apply_to_sio(1, &analog);
    EXPECT_EQ(sio_get_pad_buttons_slot(1), 0xFFF7);
    uint8_t sticks[4];
    sio_get_pad_sticks(1, sticks);
    EXPECT_EQ(sticks[0], 10);
    EXPECT_EQ(sticks[3], 40);

    PsxNetPad negcon{0xFFFE, {50, 60, 70, 80}, 3, 1};
    psx_pad_apply_to_sio(0, &negcon);
    uint8_t n[3];
    sio_get_pad_negcon(0, n);
    EXPECT_EQ(n[0], 70);
    EXPECT_EQ(n[1], 80);
    EXPECT_EQ(n[2], 60);
    sio_get_pad_sticks(0, sticks);
    EXPECT_EQ(sticks[0], 50);
    EXPECT_EQ(sticks[1], 0x80);

    // The word 0x0000 differs from what both ports hold by now, so a hand-over for port 2 that
    // landed on either of them would be seen.
    const uint16_t before0 = sio_get_pad_buttons_slot(0), before1 = sio_get_pad_buttons_slot(1);
    PsxNetPad other{0x0000, {1, 1, 1, 1}, 1, 1};
    psx_pad_apply_to_sio(2, &other);
    EXPECT_EQ(sio_get_pad_buttons_slot(0), before0);
    EXPECT_EQ(sio_get_pad_buttons_slot(1), before1);
}

TEST(NetplayEntryPoints, IndividualResults) {
    CPUState src{};
    src.pc = 0x80010000u;
    src.gpr[4] = 7;
    CPUState dst{};
    // The copy made for the digest keeps the registers but not the program counter: src.pc is
    // non-zero, yet dst.pc must read 0.
    psx_netplay_rb_cpu_for_present_digest(&dst, &src);
    EXPECT_EQ(dst.gpr[4], 7u);
    EXPECT_EQ(dst.pc, 0u);
    // A null destination must be accepted without a crash; there is no result to check.
    psx_netplay_rb_cpu_for_present_digest(nullptr, &src);

    EXPECT_EQ(np_sched_wire_for_sim(9), 9);
    EXPECT_EQ(np_sched_real_delay_enabled(), 1);
    EXPECT_STREQ(np_sched_admit_stall_tag(), "");
    const char* text = nullptr;
    EXPECT_EQ(np_sched_on_remote_miss(1, 2, 3, 4, 5, &text), 1);
    EXPECT_STREQ(text, "stub");
    EXPECT_STREQ(psx_netplay_transport_name(), "none");
    // Starts at 0 so that 0xFFFF proves the call writes the word even though it returns 0. Pad
    // bits are active low, so 0xFFFF means that nothing is pressed.
    uint16_t buttons = 0;
    EXPECT_EQ(psx_netplay_live_pad_buttons(&buttons), 0);
    EXPECT_EQ(buttons, 0xFFFF);
    EXPECT_EQ(psx_netplay_running_liveness_timeout_ms(), 1500);
    EXPECT_EQ(psx_netplay_poll_admit(), 1);
    EXPECT_EQ(psx_netplay_input_delay(), 2);
    char buf[16];
    // Both counters start at 9, so a sum of 0 shows that the call cleared them.
    uint32_t a = 9, b = 9;
    EXPECT_EQ(psx_netplay_diag_snapshot(buf, sizeof buf, &a, &b), 0);
    EXPECT_STREQ(buf, "off");
    EXPECT_EQ(a + b, 0u);
    psx_netplay_link_diag(buf, sizeof buf);
    EXPECT_STREQ(buf, "off");
    // A one-byte buffer has room for the terminator and nothing else.
    char one[1] = {'x'};
    psx_netplay_admit_wait_info(one, 1, &a, &b);
    EXPECT_EQ(one[0], '\0');
    EXPECT_STREQ(psx_lobby_game_version(), "0.0.0");
    EXPECT_EQ(psx_lobby_spectator_slot_base(), 64);
    EXPECT_EQ(psx_lobby_seat_valid(7), 1);
    EXPECT_EQ(psx_lobby_seat_valid(8), 0);
    // As an unsigned number -1 becomes 0xFFFFFFFF, so it falls outside the valid seats 0 to 7 like
    // any other large value.
    EXPECT_EQ(psx_lobby_seat_valid((uint32_t)-1), 0);
    const PsxLobbyMatchCaps* caps = psx_lobby_match_caps();
    ASSERT_NE(caps, nullptr);
    EXPECT_EQ(caps->content_negotiation, 0);
    EXPECT_STREQ(psx_lobby_display_name(), "");
    char msg[64];
    EXPECT_EQ(psx_lobby_replay_room("x", msg, sizeof msg), -1);
    EXPECT_STREQ(msg, "this build has no lobby client");
    char token[16] = "scph1001";
    uint32_t value = 5;
    // "openbios" needs nine bytes with its terminator, so a size of 8 is refused and the same call
    // with all 16 bytes succeeds.
    EXPECT_EQ(psx_lobby_settle_session_bios(token, 8, &value, msg, sizeof msg), -1);
    EXPECT_EQ(psx_lobby_settle_session_bios(token, sizeof token, &value, msg, sizeof msg), 0);
    EXPECT_STREQ(token, "openbios");
    EXPECT_EQ(value, 0u);
    EXPECT_STREQ(msg, "");
    EXPECT_EQ(psx_netplay_start(nullptr), 0xFFFFFFFFu);
    EXPECT_EQ(psx_netplay_active(), 0);
    EXPECT_EQ(psx_netplay_local_port(), -1);
    EXPECT_EQ(psx_lobby_set_ready(nullptr), -1);
}

TEST(NetplayEntryPoints, LobbyUrlIsLoopbackUnlessSet) {
    unsetenv("PSX_NET_LOBBY_URL");
    // rfind with start position 0 can match at the beginning alone, so this is a prefix test that
    // leaves the port number open.
    EXPECT_EQ(std::string(psx_lobby_default_url()).rfind("ws://127.0.0.1:", 0), 0u);
    setenv("PSX_NET_LOBBY_URL", "ws://lobby.example:1", 1);
    EXPECT_STREQ(psx_lobby_default_url(), "ws://lobby.example:1");
    unsetenv("PSX_NET_LOBBY_URL");
}

// "11" begins with a 1 but does not count as on. The answer is kept for the life of the process,
// so this test relies on nothing having asked for the switch earlier.
TEST(StartDiagnostics, SwitchesNeedExactlyOne) {
    setenv("PSX_START_BISECT", "11", 1);
    EXPECT_EQ(psx_start_bisect_enabled(), 0);
    setenv("PSX_START_BISECT", "1", 1);
    EXPECT_EQ(psx_start_bisect_enabled(), 0);  // decided once, at the first use
    unsetenv("PSX_START_BISECT");
}

TEST(StartDiagnostics, ConsumerNotesEdges) {
    setenv("PSX_START_CONSUMER", "1", 1);
    // Capturing begins before the switch is first asked for, so that the ON line is caught along
    // with the notes.
    testing::internal::CaptureStderr();
    EXPECT_EQ(psx_start_consumer_enabled(), 1);
    psx_start_consumer_note(0, 1, 0xFFFF);  // first note: hyphen
    psx_start_consumer_note(0, 1, 0xFFFF);  // same frame, same state: nothing
    psx_start_consumer_note(0, 2, 0xFFF7);  // pressed
    psx_start_consumer_note(0, 3, 0xFFFF);  // released
    psx_start_consumer_note(3, 3, 0xFFFF);  // slot out of range
    // This counter advances by one per call and starts at 1; the notes above, which pass their own
    // frame numbers, do not move it.
    EXPECT_EQ(psx_start_consumer_offline_frame(), 1u);
    EXPECT_EQ(psx_start_consumer_offline_frame(), 2u);
    const std::string err = testing::internal::GetCapturedStderr();
    unsetenv("PSX_START_CONSUMER");
    EXPECT_NE(err.find("quillomar: start-consumer ON"), std::string::npos);
    EXPECT_NE(err.find("n=1 mode=offline sim=1 slot=0 start=0 edge=- buttons=ffff"), std::string::npos) << err;
    EXPECT_NE(err.find("n=2 mode=offline sim=2 slot=0 start=1 edge=\u2193 buttons=fff7"), std::string::npos) << err;
    EXPECT_NE(err.find("n=3 mode=offline sim=3 slot=0 start=0 edge=\u2191 buttons=ffff"), std::string::npos) << err;
    // Five notes give three numbered lines: the repeated state and slot 3 print nothing and use up
    // no number, which is why the press is n=2.
    EXPECT_EQ(err.find("n=4"), std::string::npos) << err;
}

}  // namespace
