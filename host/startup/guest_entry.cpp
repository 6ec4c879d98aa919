// Phases 12 and 13 of the start-up: the netplay start when it was asked for
// (it cannot succeed in this build), and the guest context with the services
// bound to it, up to the BIOS reset vector.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "devices/cdrom/cdrom_runtime_services.h"
#include "devices/disc/disc_identity.h"
#include "host/startup/guest_entry.h"
#include "host/services/host_services.h"
#include "host/startup/machine_startup.h"
#include "host/netplay/netplay.h"
#include "host/savestate/savestate.h"
#include "host/startup/startup.h"
#include "runtime/gte/gte.h"
#include "runtime/diagnostics/bios_hle.h"
#include "runtime/dispatch/bios_registry.h"
#include "runtime/cpu/cpu_state.h"
#include "runtime/cpu/guest_hooks.h"
#include "runtime/cpu/icache.h"
#include "runtime/irq/idle_skip.h"
#include "runtime/irq/interrupts.h"
#include "runtime/memory/memory.h"
#include "runtime/irq/threads.h"

namespace {

// Uses the error_code overload, so a missing or unreadable path yields false instead of an
// exception.
bool regular_file(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

// Returns true at once when netplay is off. Otherwise it checks the disc, then the bind address,
// then completes the configuration and starts. Each refusal prints a reason, sets exit_code to 1
// and returns false, which ends the start-up in startup_guest_entry.
bool phase12_netplay(StartupValues& v) {
    PsxNetplayConfig& np = v.netplay_config;
    if (!np.enabled) return true;
    if (!v.session_disc_path.empty()) {
        const QuillomarV4::NetplayDiscExpect expect{};
        const QuillomarV4::DiscIdentity id =
            QuillomarV4::identify_disc(v.session_disc_path.string(), v.game_id, 0, false, false, &expect);
        // Both conditions are needed: a disc that passes the policy but has an empty TOC
        // fingerprint is still refused. The fingerprint goes to the lobby before this verdict is
        // acted on, so that call also happens on a refusal.
        const bool ok = id.netplay_ok && !id.toc_fingerprint.empty();
        psx_lobby_set_disc_fp(id.toc_fingerprint.c_str());
        if (!ok) {
            const std::string reason = id.netplay_message.empty() ? "TOC fingerprint missing or policy failed"
                                                                  : id.netplay_message;
            std::fprintf(stderr, "quillomar: netplay refused \u2014 disc mount not valid for online (%s)\n",
                         reason.c_str());
            v.exit_code = 1;
            return false;
        }
    } else {
        std::fprintf(stderr,
                     "quillomar: netplay refused \u2014 no verified disc TOC fingerprint (mount the supported .cue "
                     "dump)\n");
        v.exit_code = 1;
        return false;
    }
    // Only the bind address is tested; the peer address and session appear in the message for
    // diagnosis.
    if (np.bind_addr[0] == '\0') {
        std::fprintf(stderr, "quillomar: netplay refused \u2014 empty bind (bind='%s' peer='%s' session=%u)\n",
                     np.bind_addr, np.peer_addr, np.session_id);
        v.exit_code = 1;
        return false;
    }
    // Has to come before psx_netplay_start, which receives the same structure. A player counts as
    // having a source when the parsed device's source_kind is not zero.
    complete_netplay_config(np, parse_player_device(v.player_device[0]).source_kind != 0,
                            parse_player_device(v.player_device[1]).source_kind != 0,
                            psx_guest_cycle_scale_config());
    const uint32_t result = psx_netplay_start(&np);
    if (result != 0) {
        netplay_start_failure(result, np);
        v.exit_code = 1;
        return false;
    }
    return true;
}

}  // namespace

void complete_netplay_config(PsxNetplayConfig& np, bool player1_has_source, bool player2_has_source,
                             uint32_t cycle_scale) {
    // An input_player of 0 or 1 is kept as given. Any other value is resolved in order: player 1
    // if it has a source, then the player matching the slot, then player 2, then 0. With slot 1
    // and both sources present the result is therefore 0; with only the second source it is 1.
    if (np.input_player != 0 && np.input_player != 1) {
        const bool has[2] = {player1_has_source, player2_has_source};
        if (has[0]) np.input_player = 0;
        else if ((np.slot == 0 || np.slot == 1) && has[np.slot]) np.input_player = np.slot;
        else if (has[1]) np.input_player = 1;
        else np.input_player = 0;
    }
    np.slots = 2;
    // With a cycle scale of 1 the fingerprint stays empty; any other scale fills it below.
    np.content_fp[0] = '\0';
    if (cycle_scale != 1) {
        // Every peer must run the same guest cycle scale: it is folded into
        // the first eight digits of the content fingerprint.
        static const char k_default_fp[] = "5a3c9e1f07b2d4866e0f1a2b3c4d5e6f708192a3b4c5d6e7f8091a2b3c4d5e6f";
        if (std::strlen(np.content_fp) != 64) std::snprintf(np.content_fp, sizeof np.content_fp, "%s", k_default_fp);
        char scale_text[9];
        // Eight hex digits plus the terminator fill scale_text. For a scale of 2 the text is
        // "5ca1e002"; XORed digit by digit with the leading "5a3c9e1f" it gives "069d7e1d". XOR
        // keeps different scales distinct, so peers with unequal non-1 scales get unequal
        // fingerprints.
        std::snprintf(scale_text, sizeof scale_text, "%08x", cycle_scale ^ 0x5CA1E000u);
        for (int i = 0; i < 8; ++i) {
            // Valid for hex digits only; the 0x20 bit folds upper case to lower. Both operands are
            // 0 to 15, so their XOR stays inside the 16-character table.
            auto digit = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
            np.content_fp[i] = "0123456789abcdef"[digit(np.content_fp[i]) ^ digit(scale_text[i])];
        }
        std::printf("quillomar: netplay requires guest_cycle_scale %u on every peer\n", cycle_scale);
    }
}

// An unset or empty variable gives the fallback. Base 0 lets the prefix choose the radix: "0x10"
// is 16, "010" is 8 and "10" is 10. Text that is not a number gives 0, not the fallback.
uint32_t env_number_or(const char* name, uint32_t fallback) {
    const char* v = std::getenv(name);
    if (!v || v[0] == '\0') return fallback;
    return (uint32_t)std::strtoul(v, nullptr, 0);
}

// Splits on commas, skips empty items and stops after six values. "0x10,,8" stores 16 and 8 and
// returns 2. Entries from the returned count onward are left untouched, and null text returns 0.
int parse_parity_watch(const char* text, uint32_t out[6]) {
    int n = 0;
    std::string s = text ? text : "";
    size_t start = 0;
    // A trailing comma leaves start equal to the size, which allows one more pass over an empty
    // item. Once the last item is taken, start becomes size + 1 and the loop ends.
    while (start <= s.size() && n < 6) {
        size_t comma = s.find(',', start);
        if (comma == std::string::npos) comma = s.size();
        const std::string item = s.substr(start, comma - start);
        if (!item.empty()) out[n++] = (uint32_t)std::strtoul(item.c_str(), nullptr, 0);
        start = comma + 1;
    }
    return n;
}

// Netplay is settled first, so on a refusal ctx has not been touched. The clearing must precede
// everything that writes to ctx, since it would wipe the accessors and registers.
bool startup_guest_entry(StartupValues& v, CPUState* ctx) {
    if (!phase12_netplay(v)) return false;

    // Phase 13.1: a zeroed context with the six accessors.
    std::memset(ctx, 0, sizeof *ctx);
    ctx->load_pending = 32;
    // The GTE registers in their canonical form (the leading-count register of
    // a zero LZCS reads 32), as a restored context holds them; what the guest
    // reads is the same either way.
    gte_cpu_canonicalize_backing(ctx);
    psx_icache_reset();
    ctx->read32 = psx_read_word;
    ctx->write32 = psx_write_word;
    ctx->read16 = psx_read_half;
    ctx->write16 = psx_write_half;
    ctx->read8 = psx_read_byte;
    ctx->write8 = psx_write_byte;

    // 13.2: the BIOS high-level emulation plan.
    const PsxBiosImage* image = psx_bios_active ? psx_bios_active->image : nullptr;
    const char* image_name = image && image->image_id ? image->image_id : "?";
    int hle = v.bios_hle, keep_intro = v.bios_keep_intro;
    // A variable that is present, even if empty, replaces the configured value; an absent one
    // leaves it alone.
    if (std::getenv("PSX_BIOS_HLE")) hle = startup_env_flag("PSX_BIOS_HLE");
    if (std::getenv("PSX_BIOS_HLE_KEEP_INTRO")) keep_intro = startup_env_flag("PSX_BIOS_HLE_KEEP_INTRO");
    const s32 inputs[6] = {hle, keep_intro, v.bios_fast_boot,
                           image && image->deliver_event_ret != 0, image && image->shell_entry_phys != 0,
                           v.entry_pc != 0};
    s32 outputs[4] = {0, 0, 0, 0};
    psx_bios_hle_plan(outputs, inputs);
    if (outputs[2])
        std::printf("quillomar: bios_hle kernel-call tier unavailable on %s (no DeliverEvent anchor); kernel calls "
                    "stay LLE\n",
                    image_name);
    if (outputs[3])
        std::printf("quillomar: BIOS boot-skip unavailable on %s (no shell entry anchor); playing the real intro\n",
                    image_name);
    // Outputs 0 and 1 are applied here, while 2 and 3 only select the messages above. The summary
    // line below queries the resulting state, so it has to follow this call.
    psx_bios_hle_configure(outputs[0], outputs[1]);
    std::printf("quillomar: bios_backend=%s  bios_boot=%s  image=%s\n", psx_bios_hle_backend_name(),
                psx_bios_hle_boot_skip_enabled() ? "HLE (shell skipped)" : "LLE (real intro)", image_name);

    // 13.3: the reset state.
    ctx->pc = 0xBFC00000u;
    // Register 12 is the status register. Bit 22 (BEV) sends exceptions to the ROM vectors, and
    // the other bits are zero, so interrupts start disabled.
    ctx->cop0[12] = 0x00400000u;

    // 13.4: the host key map.
    const std::filesystem::path beside = v.exe_dir / "config.ini";
    // The file beside the executable wins over one in the working directory; with neither, the
    // loader is called with null.
    if (regular_file(beside)) host_keymap_load(beside.string().c_str());
    else if (regular_file("config.ini")) host_keymap_load("config.ini");
    else host_keymap_load(nullptr);

    // 13.5: savestates and rewind, for a game with an entry point.
    if (v.entry_pc != 0) {
        const PsxBiosBackend* builtin = psx_bios_bundled();
        const bool builtin_active = builtin && psx_bios_active == builtin;
        // The disc number matters only for a set: disc 2 of 3 gives scope 2, while a single disc
        // gives 0.
        savestate_set_disc_scope(v.disc_roster.size() >= 2 ? v.disc_number : 0);
        savestate_configure(v.writable_dir.string(), memory_get_bios_checksum(), v.entry_pc,
                            builtin_active ? "openbios" : "scph1001",
                            builtin && builtin->image ? builtin->image->image_wordsum : 0);
        psx_rewind_configure(memory_get_bios_checksum(), v.entry_pc);
        if (const char* slot_text = std::getenv("PSX_LOAD_SLOT")) {
            const int slot = std::atoi(slot_text);
            // Slots run from 0 to 11, and others are ignored without a message. An active netplay
            // session is tested first, so no load is requested during one.
            if (slot >= 0 && slot <= 11) {
                if (psx_netplay_active())
                    std::printf("quillomar: PSX_LOAD_SLOT=%d ignored (use the save-state menu after netplay "
                                "starts)\n",
                                slot);
                else if (savestate_request_load(slot))
                    std::printf("quillomar: PSX_LOAD_SLOT=%d staged\n", slot);
            }
        }
    }

    // 13.6: the services bound to the context.
    psx_netplay_bind_guest_saves();
    // Addresses inside ctx are handed over here, not values, so ctx must stay in place while the
    // receivers use them. Registers 12 and 13 are status and cause.
    memory_set_sr_ptr(&ctx->cop0[12]);
    psx_irq_set_cause_ptr(&ctx->cop0[13]);
    debug_server_set_cpu(ctx);
    psx_netplay_bind_cpu(ctx);
    psx_selfcheck_init(ctx, memory_get_bios_checksum(), v.entry_pc);

    // 13.7 to 13.9: the entry lines and the traces.
    std::printf("quillomar runtime: executing from PC=0x%08X\n", ctx->pc);
    std::printf("quillomar: thread scheduler = %s (PSX_HLE_SCHEDULER)\n",
                psx_hle_scheduler_enabled() ? "HLE (deterministic TCB)" : "LLE (host fibers)");
    std::fflush(stdout);
    const bool parity = startup_env_flag("PSX_PARITY_TRACE");
    if (parity) {
        const uint32_t tcb = env_number_or("PSX_PARITY_TCB", 0xA000E35Cu);
        const uint32_t trigger = env_number_or("PSX_PARITY_TRIGGER", 0x800CD3F8u);
        uint32_t watch[6] = {0x801FEB78u, 0x8006D9ACu, 0x800CD3F8u, 0x800CD3FCu, 0x800CD404u, 0x800200F4u};
        int count = 6;
        const char* list = std::getenv("PSX_PARITY_WATCH");
        // A non-empty list overwrites the defaults from the front, and count hides the rest: one
        // address gives count 1, with five defaults left in the array but not counted.
        if (list && list[0] != '\0') count = parse_parity_watch(list, watch);
        parity_trace_config(tcb, trigger, 0x88, 0, watch, count);
        parity_trace_arm(1);
        std::printf("quillomar: parity trace ARMED tcb=0x%08X trigger=0x%08X (%d watch)\n", tcb, trigger, count);
        std::fflush(stdout);
    }
    // The parity trace also arms the device-event trace, even when PSX_DEVTRACE is not set.
    if (parity || startup_env_flag("PSX_DEVTRACE")) {
        device_trace_arm(1);
        std::printf("quillomar: device-event trace ARMED\n");
        std::fflush(stdout);
    }
    return true;
}
