// The netplay and lobby entry points of a build without the netplay library:
// the configuration record with its defaults and environment overrides, pad
// normalisation and hand-over to the serial port, the default lobby address,
// the Start-button diagnostics, and the pure texts and decisions around them.
// Every session, rollback, scheduler and lobby operation reports that netplay
// is not running.
#pragma once

#include "trace/mods_host_view.h"
#include "runtime/dispatch/bios_module.h"  // the known retail BIOS images

#include <cstddef>
#include <cstdint>

#include "devices/sio/mod_pad.h"

struct CPUState;

struct PsxNetplayConfig {
    int32_t enabled;
    int32_t slot;
    int32_t host_spectates;
    int32_t slots;
    int32_t input_player;
    int32_t delay;
    int32_t prediction;
    int32_t force_turn;
    int32_t transport;  // 0 automatic, 1 ICE, 2 LAN
    int32_t mode;       // 0 delay-based, 1 rollback
    int32_t guest_memcard;
    uint32_t session_id;
    char bind_addr[64];
    char peer_addr[64];
    char content_fp[65];
};

// One pad sample (`PsxNetPad`: active-low buttons, four axis bytes, type,
// valid flag) is the devices' record, devices/sio/mod_pad.h.

// The lobby's match capabilities (`PsxLobbyMatchCaps`, empty in this build)
// are the mod runtime's record, trace/mods_host_view.h.

// Record results of the lobby stand-ins point at one of these (all zero).
struct PsxLobbyRecord {
    uint8_t bytes[256];
};

void psx_netplay_config_defaults(PsxNetplayConfig* config);
void psx_netplay_apply_env(PsxNetplayConfig* config);
void psx_netplay_normalize_pad(PsxNetPad* pad);
void psx_pad_apply_to_sio(int port, const PsxNetPad* pad);
void psx_netplay_release_pads();
const char* psx_lobby_default_url();

// Session entry points the start-up and the host frame call.
int psx_netplay_active();
int psx_netplay_local_port();
int psx_netplay_local_slot();
uint32_t psx_netplay_start(PsxNetplayConfig* config);
void psx_netplay_shutdown();
void psx_netplay_cold_reset();
void psx_netplay_bind_guest_saves();
void psx_netplay_bind_cpu(CPUState* ctx);
int psx_netplay_rb_boot_dig0_mismatch_since_ms();
void psx_netplay_rb_cpu_for_present_digest(CPUState* destination, const CPUState* source);
const char* psx_netplay_transport_name();
int psx_netplay_live_pad_buttons(uint16_t* out);
int psx_netplay_running_liveness_timeout_ms();
int psx_netplay_poll_admit();
// What the host frame's presentation asks of a session (all inert here).
int psx_netplay_local_view(int* x, int* y, int* w, int* h);
int psx_netplay_rb_confirmed_remaining();
int psx_netplay_rb_fmv_media_active();
int psx_netplay_rb_episode_target();
int psx_netplay_rb_tip_holding();
void psx_netplay_rb_flush_resume();
int psx_netplay_catchup_budget();
void psx_netplay_catchup_consume_frame();
void psx_netplay_finish_frame();
// What the menus, the frame diagnostics and the host views ask of a session
// (all inert here).
int psx_netplay_input_player();
int psx_netplay_is_host();
int psx_netplay_request_save();
int psx_netplay_request_load();
int psx_netplay_in_load_barrier();
int psx_netplay_input_desync();
int psx_netplay_resolved_through();
int psx_netplay_rollback_mode();
int psx_netplay_rb_take_replay_ticks();
int psx_netplay_local_view_shed();
void psx_netplay_local_view_clear();
void psx_netplay_on_rb_snap_loaded();
extern "C" {
int psx_netplay_is_resimulating(void);
unsigned psx_netplay_sim_tick(void);
int psx_netplay_cd_bisect_active(void);
}
uint32_t psx_netplay_rb_sticky_bb_pc();
int psx_netplay_input_delay();
int psx_netplay_diag_snapshot(char* text, size_t size, uint32_t* out_a, uint32_t* out_b);
void psx_netplay_link_diag(char* text, size_t size);
void psx_netplay_admit_wait_info(char* text, size_t size, uint32_t* out_a, uint32_t* out_b);
int np_sched_wire_for_sim(int n);
int np_sched_real_delay_enabled();
const char* np_sched_admit_stall_tag();
int np_sched_on_remote_miss(int a, int b, int c, int d, int e, const char** out_text);
extern const char* g_np_diag_arch;

// Lobby entry points with their own results.
const PsxLobbyMatchCaps* psx_lobby_match_caps();
const PsxLobbyRecord* psx_lobby_join_info();
const PsxLobbyRecord* psx_lobby_mod_offer();
const PsxLobbyRecord* psx_lobby_turn_credentials();
const PsxLobbyRecord* psx_lobby_bios_offer();
const PsxLobbyRecord* psx_lobby_memcard_offer();
const char* psx_lobby_display_name();
const char* psx_lobby_player_id();
const char* psx_lobby_disc_fp();
const char* psx_lobby_ice_launch_error();
const char* psx_lobby_host_player_id();
const char* psx_lobby_automatch_error();
const char* psx_lobby_game_version();
int psx_lobby_spectator_slot_base();
int psx_lobby_seat_valid(uint32_t seat);
int psx_lobby_mod_xfer_failed(char* text, size_t size);
int psx_lobby_json_str(const char* a, const char* b, char* text, size_t size);
int psx_lobby_replay_room(const char* value, char* text, size_t size);
int psx_lobby_ingest_record(const char* value, char* text, size_t size);
int psx_lobby_settle_session_bios(char* token, size_t token_size, uint32_t* out_value, char* message,
                                  size_t message_size);
void psx_lobby_set_disc_fp(const char* fingerprint);
void psx_lobby_disconnect();
void psx_lobby_clear_launch_pending();
int psx_lobby_set_ready(const void* ready);

// Start-button diagnostics.
int psx_start_bisect_enabled();
int psx_start_bisect_no_gc_update_in_admit();
int psx_start_bisect_no_tiphold_capture();
int psx_start_bisect_no_catchup();
int psx_start_bisect_no_replay_produce();
int psx_start_bisect_spin_log();
int psx_start_consumer_enabled();
void psx_start_bisect_log(const char* path, uint32_t frame, int sdl, int cap, int deb, int sio, int latch,
                          int tip_hold, int resim);
uint32_t psx_start_consumer_offline_frame();
void psx_start_consumer_note(int slot, uint32_t frame, uint16_t buttons);

// ---- texts and decisions --------------------------------------------------
struct NetplayBiosMember {
    uint32_t present;
    uint32_t builtin_ok;
    uint32_t dump_ok;
    uint32_t wants_builtin;
    uint32_t dump_crc;
    uint32_t wants_dump;
};

struct NetplayBiosSettlement {
    int32_t kind;  // 0 built-in, 1 the dump with `crc`, 2 refused
    uint32_t crc;
    int32_t first_index;
    int32_t second_index;
};


NetplayBiosSettlement* netplay_bios_settle(NetplayBiosSettlement* result, const NetplayBiosMember* members,
                                           int count);
const char* netplay_bios_token(int kind);
void netplay_bios_format_crc(uint32_t crc, char* text, size_t size);
uint32_t netplay_bios_parse_crc(const char* text);
void netplay_bios_describe_crc(uint32_t crc, char* text, size_t size);
void netplay_bios_describe_refusal(const NetplayBiosSettlement* result, const NetplayBiosMember* members,
                                   int count, char* text, size_t size);
const char* netplay_exit_reason_text(const char* reason);
void netplay_start_failure_text(int code, int library_present, const char* bind, const char* peer, int stage,
                                int system_error, const char* system_text, char* out, size_t size);
int bind_error_kind(int system_error);
int netplay_boot_mismatch_final(uint32_t since, uint32_t now, uint32_t hold);
int psx_transport_decide(int preferred, int b, int c, int d, int e, int f, int g);
int psx_ice_hub_map_seats(const int* slot_ids, int use_ids, int slot_count, int offset, const int* seat_ids,
                          int seat_count, int* out_slots, int* out_error);
const char* psx_ice_hub_map_error_text(int code);

// ---- glue between the start-up, the host frame and the entry points -------
extern int g_netplay_local_viewport;
extern int g_netplay_local_viewport_aspect;
extern const char* g_netplay_exit_reason_text;
extern int g_netplay_vsync_forced_off;

void netplay_start_failure(uint32_t code, const PsxNetplayConfig& config);
void apply_netplay_local_viewport_aspect(bool netplay_enabled);
void netplay_barrier_admit(int player);
[[noreturn]] void netplay_soft_exit(const char* reason);
