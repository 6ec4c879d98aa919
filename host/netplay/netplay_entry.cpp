// The netplay and lobby entry points of this build: the configuration record
// and its environment overrides, the pad hand-over to the serial port, and the
// session, rollback, scheduler and lobby operations, which all report that no
// netplay session runs.
#include "host/netplay/netplay.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "devices/cdrom/cdrom_runtime_services.h"
#include "devices/sio/sio.h"
#include "gpu/neighbour_services.h"
#include "host/services/mods_services.h"
#include "platform/clock.h"
#include "runtime/cpu/cpu_state.h"
#include "host/services/pad_input_neighbours.h"

namespace {

// Set, not empty and not starting with '0'.
bool env_flag(const char* name) {
    // A word such as "off" or "no" counts as set, since only the first character is looked at: "1"
    // and "yes" give true, while "0", "01", an empty value and a missing variable give false.
    const char* v = std::getenv(name);
    return v && v[0] != '\0' && v[0] != '0';
}

const char* env_text(const char* name) {
    // An empty variable is treated like a missing one, so callers keep their default. The result
    // points into the environment's own storage: it must not be freed, and it should be used or
    // copied before anything changes the environment.
    const char* v = std::getenv(name);
    return (v && v[0] != '\0') ? v : nullptr;
}

void copy_text(char* dst, size_t size, const char* src) {
    // A null buffer or a size of zero leaves nothing to write, so callers can pass their optional
    // text arguments straight through without checking them first.
    if (!dst || size == 0) return;
    // The fixed "%s" format keeps percent signs in the source from being read as conversions.
    // snprintf cuts long text to size - 1 characters and terminates it, and a null source becomes
    // an empty string.
    std::snprintf(dst, size, "%s", src ? src : "");
}

// Both objects live as long as the program and are const, so the getters below can hand out their
// addresses freely. Callers get a non-null pointer that they must neither free nor write through,
// and the record getters share one address, so comparing pointers does not tell one record kind
// from another.
const PsxLobbyMatchCaps k_empty_caps{};
const PsxLobbyRecord k_empty_record{};

}  // namespace

// The pointer itself is not const and is visible outside this file, so other code may point it at
// another text. psx_netplay_diag_snapshot reads it afresh on each call and copies whatever it
// names at that moment.
const char* g_np_diag_arch = "off";

void psx_netplay_config_defaults(PsxNetplayConfig* config) {
    if (!config) return;
    // The zero fill has to come first: it supplies the value of each field not assigned below,
    // including automatic transport, delay-based mode and empty peer and content texts. Run later,
    // it would wipe the non-zero defaults.
    std::memset(config, 0, sizeof *config);
    config->slots = 2;
    config->input_player = -1;
    config->delay = 2;
    config->prediction = 4;
    config->session_id = 1;
    copy_text(config->bind_addr, sizeof config->bind_addr, "0.0.0.0:7777");
}

// Call this on a record that already holds its defaults, because a field is written only when its
// variable is set. The content fingerprint has no variable and passes through unchanged.
void psx_netplay_apply_env(PsxNetplayConfig* config) {
    if (!config) return;
    // This variable can only switch the field on. PSX_NETPLAY=0 leaves an already enabled record
    // enabled, unlike PSX_NET_HOST_SPECTATES and PSX_NET_GUEST_MEMCARD, where a leading '0' clears
    // the field. PSX_NET_FORCE_TURN is one-way too.
    if (env_flag("PSX_NETPLAY")) config->enabled = 1;
    // The numeric overrides parse base 10 with no end pointer, so trailing text is dropped and
    // text without a leading number yields 0: "3x" stores 3 and "abc" stores 0. The result is
    // stored as parsed.
    if (const char* v = env_text("PSX_NET_SLOT")) config->slot = (int32_t)std::strtol(v, nullptr, 10);
    if (const char* v = env_text("PSX_NET_HOST_SPECTATES")) config->host_spectates = v[0] != '0';
    if (const char* v = env_text("PSX_NET_SLOTS")) config->slots = (int32_t)std::strtol(v, nullptr, 10);
    if (const char* v = env_text("PSX_NET_INPUT_PLAYER")) config->input_player = (int32_t)std::strtol(v, nullptr, 10);
    if (const char* v = env_text("PSX_NET_DELAY")) config->delay = (int32_t)std::strtol(v, nullptr, 10);
    if (const char* v = env_text("PSX_NET_PREDICTION")) config->prediction = (int32_t)std::strtol(v, nullptr, 10);
    if (env_flag("PSX_NET_FORCE_TURN")) config->force_turn = 1;
    if (const char* v = env_text("PSX_NET_TRANSPORT")) {
        // Just the all-lower and all-upper spellings match. Other text, such as "Ice" or "auto",
        // leaves the transport the record already had, so the variable cannot bring back automatic
        // choice (0) once another value is set.
        if (!std::strcmp(v, "ice") || !std::strcmp(v, "ICE")) config->transport = 1;
        else if (!std::strcmp(v, "lan") || !std::strcmp(v, "LAN")) config->transport = 2;
    }
    if (const char* v = env_text("PSX_NET_MODE")) {
        // An unrecognised mode name also keeps the earlier value. The choice made here is
        // provisional, because the support check at the end of the function can still take
        // rollback away.
        if (!std::strcmp(v, "rollback") || !std::strcmp(v, "rb")) config->mode = 1;
        else if (!std::strcmp(v, "delay") || !std::strcmp(v, "delay-sync")) config->mode = 0;
    }
    if (const char* v = env_text("PSX_NET_GUEST_MEMCARD")) config->guest_memcard = v[0] != '0';
    if (const char* v = env_text("PSX_NET_SESSION_ID")) config->session_id = (uint32_t)std::strtoul(v, nullptr, 10);
    // The address fields hold 64 bytes, so at most 63 characters of the variable are kept. The
    // text is not parsed here.
    if (const char* v = env_text("PSX_NET_BIND")) copy_text(config->bind_addr, sizeof config->bind_addr, v);
    if (const char* v = env_text("PSX_NET_PEER")) copy_text(config->peer_addr, sizeof config->peer_addr, v);
    // This must stay after the mode override. With PSX_NET_MODE=rollback the field becomes 1
    // above, and goes back to 0 here when rollback is not supported. The same check also covers a
    // mode of 1 that the caller put in the record beforehand.
    if (!psx_mod_netplay_rollback_supported()) config->mode = 0;
}

// Works in place and marks the sample valid whatever it held before. Afterwards the type lies
// within 0 to 3, and type 0 has all its axes centred, so stray axis bytes cannot make two
// otherwise equal samples differ.
void psx_netplay_normalize_pad(PsxNetPad* pad) {
    if (!pad) return;
    pad->valid = 1;
    if (pad->type > 3) {
        pad->type = 0;
        for (auto& a : pad->analog) a = 0x80;
        return;
    }
    if (pad->type == 0) {
        for (auto& a : pad->analog) a = 0x80;
        return;
    }
    // Type 3 uses only its first axis as a stick. Its other three bytes go to sio_set_pad_negcon
    // in psx_pad_apply_to_sio, where 128 is not a rest position, so they must keep their exact
    // values. Types 1 and 2 have all four axes snapped.
    const int snapped = pad->type == 3 ? 1 : 4;
    // The dead zone is 128 plus or minus 23, both ends included. A reading of 110 becomes 128,
    // whereas 104 and 152 pass through unchanged; the axis is not rescaled, so it jumps at the
    // edge of the zone.
    for (int i = 0; i < snapped; ++i)
        if (pad->analog[i] >= 105 && pad->analog[i] <= 151) pad->analog[i] = 0x80;
}

// Ports other than 0 and 1 are ignored, which also covers the -1 that psx_netplay_local_port
// returns. The sample is read but not changed, and the valid flag is not consulted.
void psx_pad_apply_to_sio(int port, const PsxNetPad* pad) {
    if (!pad || (port != 0 && port != 1)) return;
    // A pad on a multitap loses its config capability while multitap analog is off. This happens
    // before the type request that ends the function. Nothing here sets the capability back to 1,
    // so that is left to other code.
    if (sio_pad_on_multitap(port) && !sio_get_multitap_analog()) sio_set_pad_config_capable(port, 0);
    // Buttons stay active-low all the way through: 0xFFFF is a pad with nothing held.
    sio_set_pad_state_slot(port, pad->buttons);
    if (pad->type == 3) {
        // For type 3 only the first axis moves a stick, and the other stick axes are held at
        // centre so that the remaining bytes do not show up as stick movement.
        sio_set_pad_sticks(port, pad->analog[0], 0x80, 0x80, 0x80);
        // The argument order differs from the byte order. A sample with axis bytes {128, 10, 20,
        // 30} is passed on as 20, 30, 10.
        sio_set_pad_negcon(port, pad->analog[2], pad->analog[3], pad->analog[1]);
    } else {
        sio_set_pad_sticks(port, pad->analog[0], pad->analog[1], pad->analog[2], pad->analog[3]);
        // Zeros replace the values of an earlier type 3 sample, which would otherwise stay in
        // force after the port changes to another type.
        sio_set_pad_negcon(port, 0, 0, 0);
    }
    // The range is checked again because a caller may hand over a sample that never went through
    // psx_netplay_normalize_pad; a type above 3 is requested as 0.
    sio_request_pad_type(port, pad->type > 3 ? 0 : pad->type);
}

void psx_netplay_release_pads() { sio_netplay_canonicalize_session_pads(); }

const char* psx_lobby_default_url() {
    // The result is either environment storage or a string literal, so the caller must not free
    // it.
    if (const char* v = env_text("PSX_NET_LOBBY_URL")) return v;
    return "ws://127.0.0.1:7780/lobby";
}

// ---- entry points with their own results ----------------------------------

void psx_netplay_rb_cpu_for_present_digest(CPUState* destination, const CPUState* source) {
    // Source and destination must be two separate records, since memcpy does not allow overlap.
    // With either pointer null the destination keeps its old content.
    if (!destination || !source) return;
    std::memcpy(destination, source, sizeof *destination);
    // Cleared in the copy only, after the whole state has been copied, so that two states
    // differing in nothing but pc give equal records. The source keeps its pc.
    destination->pc = 0;
}

// No delay is added to the number, so 5 maps to 5, even though psx_netplay_input_delay reports 2.
int np_sched_wire_for_sim(int n) { return n; }
int np_sched_real_delay_enabled() { return 1; }
const char* np_sched_admit_stall_tag() { return ""; }
int np_sched_on_remote_miss(int, int, int, int, int, const char** out_text) {
    if (out_text) *out_text = "stub";
    return 1;
}
const char* psx_netplay_transport_name() { return "none"; }
int psx_netplay_live_pad_buttons(uint16_t* out) {
    // With active-low buttons, all ones means that nothing is held. A caller that ignores the zero
    // result therefore reads a pad at rest, not one with every button pressed.
    if (out) *out = 0xFFFF;
    return 0;
}
int psx_netplay_running_liveness_timeout_ms() { return 1500; }
int psx_netplay_poll_admit() { return 1; }
int psx_netplay_input_delay() { return 2; }
int psx_netplay_diag_snapshot(char* text, size_t size, uint32_t* out_a, uint32_t* out_b) {
    // copy_text copes with a null buffer, and both number outputs are optional, so a caller may
    // ask for just the parts it wants.
    copy_text(text, size, g_np_diag_arch);
    if (out_a) *out_a = 0;
    if (out_b) *out_b = 0;
    return 0;
}
void psx_netplay_link_diag(char* text, size_t size) { copy_text(text, size, "off"); }
void psx_netplay_admit_wait_info(char* text, size_t size, uint32_t* out_a, uint32_t* out_b) {
    // A one-byte buffer gets an empty string. From two bytes up the text is "off", cut to fit:
    // size 3 holds "of" and size 4 holds it whole.
    if (text && size > 0) text[0] = '\0';
    if (text && size >= 2) copy_text(text, size, "off");
    if (out_a) *out_a = 0;
    if (out_b) *out_b = 0;
}

const PsxLobbyMatchCaps* psx_lobby_match_caps() { return &k_empty_caps; }
const PsxLobbyRecord* psx_lobby_join_info() { return &k_empty_record; }
const PsxLobbyRecord* psx_lobby_mod_offer() { return &k_empty_record; }
const PsxLobbyRecord* psx_lobby_turn_credentials() { return &k_empty_record; }
const PsxLobbyRecord* psx_lobby_bios_offer() { return &k_empty_record; }
const PsxLobbyRecord* psx_lobby_memcard_offer() { return &k_empty_record; }
const char* psx_lobby_display_name() { return ""; }
const char* psx_lobby_player_id() { return ""; }
const char* psx_lobby_disc_fp() { return ""; }
const char* psx_lobby_ice_launch_error() { return ""; }
const char* psx_lobby_host_player_id() { return ""; }
const char* psx_lobby_automatch_error() { return ""; }
const char* psx_lobby_game_version() { return "0.0.0"; }
// This lies well above the highest seat that psx_lobby_seat_valid accepts, so a spectator slot
// number counted from here is never taken for a player seat.
int psx_lobby_spectator_slot_base() { return 64; }
// The parameter is unsigned, so a seat of -1 arrives as 4294967295 and is refused without a
// separate test. Seats 0 to 7 are accepted.
int psx_lobby_seat_valid(uint32_t seat) { return seat <= 7 ? 1 : 0; }
int psx_lobby_mod_xfer_failed(char* text, size_t size) {
    // The buffer is terminated even though there is no failure to describe, so a caller that
    // prints it regardless does not read uninitialised bytes.
    if (text && size > 0) text[0] = '\0';
    return 0;
}
int psx_lobby_json_str(const char*, const char*, char* text, size_t size) {
    if (text && size > 0) text[0] = '\0';
    return 0;
}
int psx_lobby_replay_room(const char*, char* text, size_t size) {
    // Failure comes with its reason in the text, which the caller can show as it is.
    // psx_lobby_ingest_record answers in the same way.
    copy_text(text, size, "this build has no lobby client");
    return -1;
}
int psx_lobby_ingest_record(const char*, char* text, size_t size) {
    copy_text(text, size, "this build has no lobby client");
    return -1;
}
int psx_lobby_settle_session_bios(char* token, size_t token_size, uint32_t* out_value, char* message,
                                  size_t message_size) {
    // "openbios" needs eight characters plus the terminator. A buffer of 8 is refused instead of
    // receiving a shortened token that would no longer match the name, and in that case the other
    // outputs are left untouched.
    if (!token || token_size < 9) return -1;
    copy_text(token, token_size, "openbios");
    if (out_value) *out_value = 0;
    if (message && message_size > 0) message[0] = '\0';
    return 0;
}

// ---- the families that answer "not running" --------------------------------

#define PSX_NP_ZERO(name) \
    int name() { return 0; }
// These macros define functions without parameters. An entry point declared with parameters needs
// a definition written out by hand, because a macro version would merely be an overload and leave
// the declared function undefined at link time. One with another return type would clash with its
// declaration.
#define PSX_NP_MINUS_ONE(name) \
    int name() { return -1; }
#define PSX_NP_NOTHING(name) \
    void name() {}

// Rollback: 0.
PSX_NP_ZERO(psx_netplay_rb_top_level_resume_active)
PSX_NP_ZERO(psx_netplay_rb_recover_null_pc)
PSX_NP_ZERO(psx_netplay_rb_begin_rewind)
PSX_NP_ZERO(psx_netplay_rb_tip_extend)
PSX_NP_ZERO(psx_netplay_rb_rewind_suppressed)
PSX_NP_ZERO(psx_netplay_rb_fmv_defer_rewind)
PSX_NP_ZERO(psx_netplay_rb_fmv_media_active)
PSX_NP_ZERO(psx_netplay_rb_lockstep_no_invent)
PSX_NP_ZERO(psx_netplay_rb_fmv_settle_active)
PSX_NP_ZERO(psx_netplay_rb_fmv_desync_hold)
PSX_NP_ZERO(psx_netplay_rb_post_fmv_heal_eligible)
PSX_NP_ZERO(psx_netplay_rb_fmv_episode_unsafe)
PSX_NP_ZERO(psx_netplay_rb_media_kf_probe_match)
PSX_NP_ZERO(psx_netplay_rb_media_kf_on_ready)
PSX_NP_ZERO(psx_netplay_rb_media_kf_busy)
PSX_NP_ZERO(psx_netplay_rb_take_promote_sweep)
PSX_NP_ZERO(psx_netplay_rb_fmv_unlock_grace_active)
PSX_NP_ZERO(psx_netplay_rb_boot_dig0_gate)
int psx_netplay_rb_boot_dig0_mismatch_since_ms() { return 0; }
PSX_NP_ZERO(psx_netplay_rb_active)
PSX_NP_ZERO(psx_netplay_rb_is_resimulating)
PSX_NP_ZERO(psx_netplay_rb_tip_holding)
PSX_NP_ZERO(psx_netplay_rb_episode_target)
PSX_NP_ZERO(psx_netplay_rb_tip_hold_invent_slack)
PSX_NP_ZERO(psx_netplay_rb_tip_hold_rereplay_pending)
PSX_NP_ZERO(psx_netplay_rb_tip_hold_rereplay_from)
PSX_NP_ZERO(psx_netplay_rb_tip_runway)
PSX_NP_ZERO(psx_netplay_rb_ignore_peer_frame_commit)
PSX_NP_ZERO(psx_netplay_rb_abort_resim_core_mismatch)
PSX_NP_ZERO(psx_netplay_rb_load_pending)
PSX_NP_ZERO(psx_netplay_rb_baseline_fork_cap)
PSX_NP_ZERO(psx_netplay_rb_try_admit)
PSX_NP_ZERO(psx_netplay_rb_confirmed_frontier)
PSX_NP_ZERO(psx_netplay_rb_confirmed_remaining)
PSX_NP_ZERO(psx_netplay_rb_episode_count)
PSX_NP_ZERO(psx_netplay_rb_take_replay_ticks)
PSX_NP_ZERO(psx_netplay_rb_replay_ticks_total)
PSX_NP_ZERO(psx_netplay_rb_phase)
PSX_NP_ZERO(psx_netplay_rb_snap_count)
uint32_t psx_netplay_rb_sticky_bb_pc() { return 0; }
PSX_NP_ZERO(psx_netplay_rb_rtt_estimate_ms)

// Rollback: nothing.
PSX_NP_NOTHING(psx_netplay_rb_bind)
PSX_NP_NOTHING(psx_netplay_rb_start)
PSX_NP_NOTHING(psx_netplay_rb_shutdown)
PSX_NP_NOTHING(psx_netplay_rb_cold_reset)
PSX_NP_NOTHING(psx_netplay_rb_poll)
PSX_NP_NOTHING(psx_netplay_rb_flush_resume)
PSX_NP_NOTHING(psx_netplay_rb_request_snap)
PSX_NP_NOTHING(psx_netplay_rb_clear_fmv_desync_hold)
PSX_NP_NOTHING(psx_netplay_rb_request_post_fmv_heal_kf)
PSX_NP_NOTHING(psx_netplay_rb_poll_replay_stall)
PSX_NP_NOTHING(psx_netplay_rb_pump)
PSX_NP_NOTHING(psx_netplay_rb_boot_dig0_note_local)
PSX_NP_NOTHING(psx_netplay_rb_boot_dig0_note_peer)
PSX_NP_NOTHING(psx_netplay_rb_tip_hold_block_quiet)
PSX_NP_NOTHING(psx_netplay_rb_finish_frame)
PSX_NP_NOTHING(psx_netplay_rb_ownership_step)

// Scheduler: 0.
PSX_NP_ZERO(np_sched_pre_admit)

// Scheduler: nothing.
PSX_NP_NOTHING(np_sched_bind)
PSX_NP_NOTHING(np_sched_reset_session)
PSX_NP_NOTHING(np_sched_sync_delay_from_session)
PSX_NP_NOTHING(np_sched_note_remote_hit)
PSX_NP_NOTHING(np_sched_post_admit)
PSX_NP_NOTHING(np_sched_set_admit_stall)
PSX_NP_NOTHING(np_sched_clear_admit_stall)
PSX_NP_NOTHING(np_sched_note_mispredict)
PSX_NP_NOTHING(np_sched_note_episode_boundary)
PSX_NP_NOTHING(np_sched_arm_absurd_invent_catchup)

// Time sync: nothing.
PSX_NP_NOTHING(psx_netplay_timesync_on_episode_boundary)

// Lobby: 0.
PSX_NP_ZERO(psx_lobby_connected)
PSX_NP_ZERO(psx_lobby_connecting)
PSX_NP_ZERO(psx_lobby_list_count)
PSX_NP_ZERO(psx_lobby_list_get)
PSX_NP_ZERO(psx_lobby_online_count)
PSX_NP_ZERO(psx_lobby_online_get)
PSX_NP_ZERO(psx_lobby_relay_host_pref)
PSX_NP_ZERO(psx_lobby_host_relay_status)
PSX_NP_ZERO(psx_lobby_relay_via_ice_pref)
PSX_NP_ZERO(psx_lobby_ice_available)
PSX_NP_ZERO(psx_lobby_host_ice_status)
PSX_NP_ZERO(psx_lobby_ice_take_guest_agent)
PSX_NP_ZERO(psx_lobby_allow_spectators_pref)
PSX_NP_ZERO(psx_lobby_allow_spectators)
PSX_NP_ZERO(psx_lobby_max_spectators)
PSX_NP_ZERO(psx_lobby_spectator_count)
PSX_NP_ZERO(psx_lobby_local_is_spectator)
PSX_NP_ZERO(psx_lobby_in_lobby)
PSX_NP_ZERO(psx_lobby_is_host)
PSX_NP_ZERO(psx_lobby_need_mods_count)
PSX_NP_ZERO(psx_lobby_need_mods_get)
PSX_NP_ZERO(psx_lobby_need_mods_can_transfer)
PSX_NP_ZERO(psx_lobby_encode_match_caps)
PSX_NP_ZERO(psx_lobby_decode_match_caps)
PSX_NP_ZERO(psx_lobby_member_count)
PSX_NP_ZERO(psx_lobby_member_get)
PSX_NP_ZERO(psx_lobby_server_chat_count)
PSX_NP_ZERO(psx_lobby_server_chat_get)
PSX_NP_ZERO(psx_lobby_member_is_host)
PSX_NP_ZERO(psx_lobby_poll_signal)
PSX_NP_ZERO(psx_lobby_local_ready)
PSX_NP_ZERO(psx_lobby_all_ready)
PSX_NP_ZERO(psx_lobby_automatch_available)
PSX_NP_ZERO(psx_lobby_automatch_ruleset_count)
PSX_NP_ZERO(psx_lobby_automatch_ruleset_get)
PSX_NP_ZERO(psx_lobby_automatch_state)
PSX_NP_ZERO(psx_lobby_automatch_queued_secs)
PSX_NP_ZERO(psx_lobby_automatch_pool)
PSX_NP_ZERO(psx_lobby_automatch_found_get)
PSX_NP_ZERO(psx_lobby_automatch_room)
PSX_NP_ZERO(psx_lobby_seat_swap_incoming)
PSX_NP_ZERO(psx_lobby_seat_swap_outgoing)
PSX_NP_ZERO(psx_lobby_chat_count)
PSX_NP_ZERO(psx_lobby_chat_get)
PSX_NP_ZERO(psx_lobby_handoff_active)
PSX_NP_ZERO(psx_lobby_launch_pending)

// Lobby: -1.
PSX_NP_MINUS_ONE(psx_lobby_connect)
PSX_NP_MINUS_ONE(psx_lobby_create)
PSX_NP_MINUS_ONE(psx_lobby_join)
PSX_NP_MINUS_ONE(psx_lobby_leave)
PSX_NP_MINUS_ONE(psx_lobby_ice_take_hub)
PSX_NP_MINUS_ONE(psx_lobby_kick)
PSX_NP_MINUS_ONE(psx_lobby_spectator_slot)
PSX_NP_MINUS_ONE(psx_lobby_local_wire_slot)
PSX_NP_MINUS_ONE(psx_lobby_move_member)
PSX_NP_MINUS_ONE(psx_lobby_mod_xfer_start)
PSX_NP_MINUS_ONE(psx_lobby_mod_xfer_progress)
PSX_NP_MINUS_ONE(psx_lobby_set_match_caps)
PSX_NP_MINUS_ONE(psx_lobby_member_latency_ms)
PSX_NP_MINUS_ONE(psx_lobby_send_server_chat)
PSX_NP_MINUS_ONE(psx_lobby_send_signal)
PSX_NP_MINUS_ONE(psx_lobby_request_turn_credentials)
int psx_lobby_set_ready(const void*) { return -1; }
PSX_NP_MINUS_ONE(psx_lobby_send_chat)
PSX_NP_MINUS_ONE(psx_lobby_report_chat)
PSX_NP_MINUS_ONE(psx_lobby_set_blocks)
PSX_NP_MINUS_ONE(psx_lobby_automatch_request_rulesets)
PSX_NP_MINUS_ONE(psx_lobby_automatch_queue)
PSX_NP_MINUS_ONE(psx_lobby_automatch_cancel)
PSX_NP_MINUS_ONE(psx_lobby_automatch_accept)
PSX_NP_MINUS_ONE(psx_lobby_seat_move_self)
PSX_NP_MINUS_ONE(psx_lobby_seat_swap_request)
PSX_NP_MINUS_ONE(psx_lobby_seat_swap_respond)
PSX_NP_MINUS_ONE(psx_lobby_request_start)
PSX_NP_MINUS_ONE(psx_lobby_ready_message)
PSX_NP_MINUS_ONE(psx_lobby_start_message)

// Lobby: nothing.
void psx_lobby_disconnect() {}
PSX_NP_NOTHING(psx_lobby_set_display_name)
PSX_NP_NOTHING(psx_lobby_pump)
PSX_NP_NOTHING(psx_lobby_request_list)
PSX_NP_NOTHING(psx_lobby_set_game_identity)
void psx_lobby_set_disc_fp(const char*) {}
PSX_NP_NOTHING(psx_lobby_set_max_slots)
PSX_NP_NOTHING(psx_lobby_set_relay_host_pref)
PSX_NP_NOTHING(psx_lobby_host_relay_release_port)
PSX_NP_NOTHING(psx_lobby_set_relay_via_ice_pref)
PSX_NP_NOTHING(psx_lobby_ice_discard)
PSX_NP_NOTHING(psx_lobby_ice_destroy_agent)
PSX_NP_NOTHING(psx_lobby_set_allow_spectators)
PSX_NP_NOTHING(psx_lobby_set_mod_offer)
PSX_NP_NOTHING(psx_lobby_mod_xfer_cancel)
PSX_NP_NOTHING(psx_lobby_set_local_match_caps)
PSX_NP_NOTHING(psx_lobby_resume_waiting_room_rtt)
PSX_NP_NOTHING(psx_lobby_clear_signals)
PSX_NP_NOTHING(psx_lobby_set_ice_signal_accept)
PSX_NP_NOTHING(psx_lobby_set_bios_offer)
PSX_NP_NOTHING(psx_lobby_set_memcard_offer)
PSX_NP_NOTHING(psx_lobby_automatch_refuse_local)
PSX_NP_NOTHING(psx_lobby_seat_swap_clear)
PSX_NP_NOTHING(psx_lobby_chat_clear)
PSX_NP_NOTHING(psx_lobby_set_last_error)
void psx_lobby_clear_launch_pending() {}

// Session: 0.
PSX_NP_ZERO(psx_netplay_peer_seats)
int psx_netplay_active() { return 0; }
// psx_netplay_is_resimulating: declared with C linkage for the devices, below.
PSX_NP_ZERO(psx_netplay_is_running)
PSX_NP_ZERO(psx_netplay_ice_failed)
PSX_NP_ZERO(psx_netplay_is_spectator)
PSX_NP_ZERO(psx_netplay_host_spectates)
PSX_NP_ZERO(psx_netplay_input_player)
// psx_netplay_sim_tick: declared with C linkage for the devices, below.
PSX_NP_ZERO(psx_netplay_content_note)
PSX_NP_ZERO(psx_netplay_seat_count)
PSX_NP_ZERO(psx_netplay_sim_pad)
PSX_NP_ZERO(psx_netplay_local_view_shed)
int psx_netplay_local_view(int*, int*, int*, int*) { return 0; }
PSX_NP_ZERO(psx_netplay_ice_stash_from_lobby)
PSX_NP_ZERO(psx_netplay_ice_stash_held)
// psx_netplay_cd_bisect_active: declared with C linkage for the devices, below.
PSX_NP_ZERO(psx_netplay_needs_local_sample)
PSX_NP_ZERO(psx_netplay_input_desync)
PSX_NP_ZERO(psx_netplay_peer_disconnected)
PSX_NP_ZERO(psx_netplay_is_host)
PSX_NP_ZERO(psx_netplay_request_save)
PSX_NP_ZERO(psx_netplay_request_load)
PSX_NP_ZERO(psx_netplay_in_load_barrier)
PSX_NP_ZERO(psx_netplay_consume_load_apply_failed)
PSX_NP_ZERO(psx_netplay_remote_lead)
PSX_NP_ZERO(psx_netplay_catchup_budget)
PSX_NP_ZERO(psx_netplay_resolved_through)
PSX_NP_ZERO(psx_netplay_hash_confirm_through)
PSX_NP_ZERO(psx_netplay_rollback_mode)

// Session: -1.
int psx_netplay_local_slot() { return -1; }
// -1 rather than 0, because 0 is a real port number.
int psx_netplay_local_port() { return -1; }
// This is -1 in unsigned form, so callers must test for this value or for non-zero, as a "less
// than zero" test on the result can never be true. The configuration is not read or changed.
uint32_t psx_netplay_start(PsxNetplayConfig*) { return 0xFFFFFFFFu; }

// Session: nothing.
PSX_NP_NOTHING(psx_netplay_diag_tick)
PSX_NP_NOTHING(psx_netplay_present_local_view)
PSX_NP_NOTHING(psx_netplay_local_view_clear)
PSX_NP_NOTHING(psx_netplay_ice_stash_discard)
void psx_netplay_shutdown() {}
void psx_netplay_cold_reset() {}
PSX_NP_NOTHING(psx_netplay_stage_local)
PSX_NP_NOTHING(psx_netplay_pad_trace_dev)
PSX_NP_NOTHING(psx_netplay_on_rb_snap_loaded)
PSX_NP_NOTHING(psx_netplay_hc_fork_recovery_restart)
PSX_NP_NOTHING(psx_netplay_hc_fork_recovery_clear)
PSX_NP_NOTHING(psx_netplay_cd_bisect_arm)
PSX_NP_NOTHING(psx_netplay_touch_peer_liveness)
void psx_netplay_bind_guest_saves() {}
PSX_NP_NOTHING(psx_netplay_pump)
PSX_NP_NOTHING(psx_netplay_finish_frame)
PSX_NP_NOTHING(psx_netplay_catchup_consume_frame)
PSX_NP_NOTHING(psx_netplay_wait_recv)
void psx_netplay_bind_cpu(CPUState*) {}
PSX_NP_NOTHING(psx_netplay_poll_snap)

// The three session queries the CD-ROM controller calls, with C linkage.
extern "C" {
// The names must stay unmangled to match callers that declare them with C linkage, and the return
// types must agree with the declarations in the header.
int psx_netplay_cd_bisect_active(void) { return 0; }
int psx_netplay_is_resimulating(void) { return 0; }
unsigned psx_netplay_sim_tick(void) { return 0; }
}

// ---- Start-button diagnostics ----------------------------------------------

namespace {

// Decided once: on only when the variable is exactly "1".
int exactly_one(const char* name) {
    // Stricter than env_flag: "01", "true" and "1 " all leave the switch off. The result is
    // strictly 0 or 1, which switch_state relies on.
    const char* v = std::getenv(name);
    return v && std::strcmp(v, "1") == 0;
}

// The cache has three states: -1 for not yet decided, 0 for off and 1 for on. The first call reads
// the environment and later calls return the stored answer, so changing the variable while the
// program runs has no effect.
int switch_state(int& cache, const char* name, const char* line, bool flush) {
    if (cache < 0) {
        // The stored value is never negative again after this, which is what limits the
        // announcement below to one appearance per switch.
        cache = exactly_one(name);
        if (cache && line) {
            std::fputs(line, stderr);
            if (flush) std::fflush(stderr);
        }
    }
    return cache;
}

// Each cache must start at -1. A plain zero would count as already decided, and the switch would
// stay off without its variable ever being read.
int s_bisect = -1, s_no_gc = -1, s_no_tiphold = -1, s_no_catchup = -1, s_no_replay = -1, s_spin = -1,
    s_consumer = -1;
// The first two number the lines printed, so skipped samples leave no gaps in n. The third is the
// frame number handed out by psx_start_consumer_offline_frame.
uint32_t s_bisect_count = 0, s_consumer_count = 0, s_consumer_frame = 0;
// Holds the last sample noted for a slot, against which the next one is compared. The other two
// fields mean nothing until seen is true; static storage starts it as false.
struct ConsumerSlot {
    bool seen;
    uint32_t frame;
    int start;
};
// The size goes with the slot range 0 to 2 checked in psx_start_consumer_note; change both
// together.
ConsumerSlot s_consumer_slots[3];

// A negative value means that the stage has no sample, which must stay distinct from a released
// button: -1 prints "na", 0 prints "0", and 1 or 5 prints "1".
const char* sample_text(int v) { return v < 0 ? "na" : (v ? "1" : "0"); }

}  // namespace

int psx_start_bisect_enabled() {
    // Each switch has its own variable and cache, so turning this one on does not turn on the
    // narrower ones below.
    return switch_state(s_bisect, "PSX_START_BISECT",
                        "quillomar: start-bisect ON (PSX_START_BISECT=1 \u2014 every SDL/cap/stage/sio Start sample; "
                        "hold Start 1s offline + online; compare streams)\n",
                        true);
}
int psx_start_bisect_no_gc_update_in_admit() {
    return switch_state(s_no_gc, "PSX_START_BISECT_NO_GC_UPDATE_IN_ADMIT",
                        "quillomar: start-bisect NO GameControllerUpdate in admit spin\n", false);
}
int psx_start_bisect_no_tiphold_capture() {
    return switch_state(s_no_tiphold, "PSX_START_BISECT_NO_TIPHOLD_CAPTURE",
                        "quillomar: start-bisect NO TipHold capture refresh\n", false);
}
int psx_start_bisect_no_catchup() {
    return switch_state(s_no_catchup, "PSX_START_BISECT_NO_CATCHUP", "quillomar: start-bisect NO catch-up budget\n",
                        false);
}
int psx_start_bisect_no_replay_produce() {
    return switch_state(s_no_replay, "PSX_START_BISECT_NO_REPLAY_PRODUCE",
                        "quillomar: start-bisect NO Replay tip produce\n", false);
}
// With a null line the switch comes on without an announcement.
int psx_start_bisect_spin_log() { return switch_state(s_spin, "PSX_START_BISECT_SPIN", nullptr, false); }
int psx_start_consumer_enabled() {
    return switch_state(s_consumer, "PSX_START_CONSUMER",
                        "quillomar: start-consumer ON (PSX_START_CONSUMER=1 \u2014 per-sim Start bit at SIO apply; "
                        "hold Start offline + online; compare game-visible timelines)\n",
                        true);
}

void psx_start_bisect_log(const char* path, uint32_t frame, int sdl, int cap, int deb, int sio, int latch,
                          int tip_hold, int resim) {
    // Tested before the counter moves, so n starts at 1 with the first line actually written.
    if (!psx_start_bisect_enabled()) return;
    ++s_bisect_count;
    // The four sample values can print "na", but the last three are reduced to 0 or 1, so a latch
    // of -1 prints as 1. The clock is cast to match %u; the printed time can therefore wrap, and
    // only differences between nearby lines are meaningful.
    std::fprintf(stderr,
                 "quillomar: start-bisect n=%u mode=%s path=%s wall_ms=%u sim=%u sdl=%s cap=%s deb=%s sio=%s "
                 "latch=%d tip_hold=%d resim=%d\n",
                 s_bisect_count, "offline", path ? path : "?", (unsigned)platform_mono_ms(), frame,
                 sample_text(sdl), sample_text(cap), sample_text(deb), sample_text(sio), latch ? 1 : 0,
                 tip_hold ? 1 : 0, resim ? 1 : 0);
    // Flushed line by line, so that the last sample is already out if the program stops abruptly.
    std::fflush(stderr);
}

uint32_t psx_start_consumer_offline_frame() {
    // While the switch is off, the counter stands still and 0 is returned. The first enabled call
    // gives 1, so 0 does not look like an early frame.
    if (!psx_start_consumer_enabled()) return 0;
    // Every call advances the number. Slots that belong to one frame must share the value of a
    // single call, or psx_start_consumer_note would see a new frame each time.
    return ++s_consumer_frame;
}

void psx_start_consumer_note(int slot, uint32_t frame, uint16_t buttons) {
    if (!psx_start_consumer_enabled() || slot < 0 || slot > 2) return;
    // Start is bit 3 and active-low, so the test is inverted: 0xFFF7 gives 1 for held and 0xFFFF
    // gives 0 for released.
    const int start = (buttons & 0x0008) == 0;
    ConsumerSlot& s = s_consumer_slots[slot];
    // The pointer doubles as the print decision: an arrow marks a change, "-" a sample without
    // one, and null suppresses the line. The first sample of a slot keeps "-" because there is
    // nothing to compare it with, even if Start is already held.
    const char* edge = "-";
    if (s.seen) {
        // A change is tested before the frame number, so it is reported even within one frame.
        // Released at frame 10 prints "-", the same again prints nothing, held at frame 10 prints
        // the down arrow, and held at frame 11 prints "-".
        if (start != s.start) edge = start ? "\u2193" : "\u2191";
        else if (frame != s.frame) edge = "-";
        else edge = nullptr;
    }
    if (edge) {
        ++s_consumer_count;
        std::fprintf(stderr,
                     "quillomar: start-consumer n=%u mode=%s sim=%u slot=%d start=%d edge=%s buttons=%04x "
                     "wall_ms=%u resim=%d\n",
                     s_consumer_count, "offline", frame, slot, start, edge, buttons,
                     (unsigned)platform_mono_ms(), 0);
        std::fflush(stderr);
    }
    // Stored on the silent path as well, which does no harm: a line is suppressed only when frame
    // and state equal the stored ones.
    s.seen = true;
    s.frame = frame;
    s.start = start;
}
