// Texts and small decisions around the netplay entry points: which BIOS a
// session runs, how a failed start or an ended match is worded, when a boot
// mismatch is final, which transport to use, how seats map to session slots.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "host/netplay/netplay.h"

// Holds decisions and wordings that depend only on their arguments and constant tables, so each
// can be called in any order. netplay_bios_settle picks the built-in BIOS (kind 0), a shared dump
// (kind 1) or a refusal (kind 2), and netplay_bios_describe_refusal turns the member indices of a
// refusal into a message. A CRC of 0 means "none" throughout the BIOS functions that settle,
// format and parse. The text writers ignore a null or empty buffer, and psx_ice_hub_map_seats
// reports failures as codes that psx_ice_hub_map_error_text words.
NetplayBiosSettlement* netplay_bios_settle(NetplayBiosSettlement* result, const NetplayBiosMember* members,
                                           int count) {
    if (!result) return result;
    *result = {0, 0, -1, -1};
    if (!members || count <= 0) return result;
    bool consistent = true, all_builtin = true, any_wants_builtin = false, dump_wanted = false;
    int first_dump = -1, first = -1, second = -1;
    for (int i = 0; i < count; ++i) {
        const NetplayBiosMember& m = members[i];
        const bool usable = m.present && m.dump_ok && m.dump_crc != 0;
        // Only the first problem is recorded. An unusable member leaves second at -1, which later
        // selects the wording without a pair of BIOS names.
        if (!usable && consistent) {
            consistent = false;
            first = i;
        }
        // Members that are not present have no say in these flags, though they did break
        // consistency above.
        if (m.present) {
            if (!m.builtin_ok) all_builtin = false;
            if (m.wants_builtin) any_wants_builtin = true;
            // A member that wants both counts as wanting the built-in BIOS.
            if (m.wants_dump && m.dump_ok && !m.wants_builtin) dump_wanted = true;
        }
        if (usable) {
            if (first_dump < 0) {
                first_dump = i;
            } else if (m.dump_crc != members[first_dump].dump_crc && consistent) {
                // Two different dumps: both indices are kept, the first usable member and the one
                // that differs from it.
                consistent = false;
                first = first_dump;
                second = i;
            }
        }
    }
    result->first_index = first;
    result->second_index = second;
    if (consistent) {
        result->first_index = result->second_index = -1;
        // Everyone holds the same dump here. The built-in BIOS still wins if somebody wants it,
        // nobody asks for the dump and all have it; one player who wants the dump turns the result
        // to kind 1.
        if (dump_wanted || !any_wants_builtin || !all_builtin) {
            result->kind = 1;
            // first_dump is valid here: consistent with a positive count means that member 0 was
            // usable.
            result->crc = members[first_dump].dump_crc;
        } else {
            result->kind = 0;
        }
    } else if (all_builtin) {
        // The dumps do not agree, but the built-in BIOS is common ground, so the problem found
        // above is dropped.
        result->kind = 0;
        result->first_index = result->second_index = -1;
    } else {
        result->kind = 2;
    }
    return result;
}

const char* netplay_bios_token(int kind) {
    if (kind == 0) return "openbios";
    if (kind == 1) return "scph1001";
    return "";
}

void netplay_bios_format_crc(uint32_t crc, char* text, size_t size) {
    if (!text || size == 0) return;
    // Zero becomes an empty text, which netplay_bios_parse_crc reads back as 0. Other values take
    // eight digits plus the terminator, so 0x1a2b gives "00001a2b".
    if (crc == 0) text[0] = '\0';
    else std::snprintf(text, size, "%08x", crc);
}

uint32_t netplay_bios_parse_crc(const char* text) {
    if (!text) return 0;
    const char* p = text;
    while (*p == ' ' || *p == '\t') ++p;
    uint32_t v = 0;
    for (int i = 0; i < 8; ++i) {
        // A short text ends safely: its terminator is no hex digit, so the function returns before
        // reading past it. A "0x" prefix fails on the x.
        const char c = p[i];
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return 0;
        v = (v << 4) | (uint32_t)d;
    }
    // Only blanks and line ends may follow, so a ninth digit rejects the whole text instead of
    // being cut off.
    for (p += 8; *p; ++p)
        if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') return 0;
    return v;
}

void netplay_bios_describe_crc(uint32_t crc, char* text, size_t size) {
    if (!text || size == 0) return;
    for (const auto& k : psx_known_bios_images) {
        if (k.crc32 == crc) {
            std::snprintf(text, size, "%s", k.label);
            return;
        }
    }
    std::snprintf(text, size, "BIOS %08x", crc);
}

void netplay_bios_describe_refusal(const NetplayBiosSettlement* result, const NetplayBiosMember* members,
                                   int count, char* text, size_t size) {
    if (!text || size == 0) return;
    // Emptied first, so that a result that is no refusal leaves an empty text rather than old
    // contents.
    text[0] = '\0';
    if (!result || result->kind != 2) return;
    const int a = result->first_index, b = result->second_index;
    // The pair is named only when both indices are in range; a second index of -1 goes to the
    // general wording.
    if (members && a >= 0 && a < count && b >= 0 && b < count) {
        char da[32], db[32];
        netplay_bios_describe_crc(members[a].dump_crc, da, sizeof da);
        netplay_bios_describe_crc(members[b].dump_crc, db, sizeof db);
        std::snprintf(text, size,
                      "Players use different BIOS images (%s and %s), and not everyone has OpenBIOS. Use the same "
                      "BIOS dump.",
                      da, db);
    } else {
        std::snprintf(text, size,
                      "A player has no usable BIOS dump for this game (or an older build), and not everyone has "
                      "OpenBIOS.");
    }
}

const char* netplay_exit_reason_text(const char* reason) {
    static const struct {
        const char* code;
        const char* text;
    } k_reasons[] = {
        {"netplay_boot_mismatch",
         "The match ended: the players' consoles started differently (different BIOS image or boot settings)."},
        {"netplay_peer_disconnect", "The match ended: the other player left or stopped responding."},
        {"netplay_load_failed", "The match ended: a player could not load the shared save state."},
        {"netplay_load_stall", "The match ended: loading the shared save state timed out."},
        {"netplay_link_stall", "The match ended: could not connect to the other player in time."},
        {"netplay_admit_stall", "The match ended: the players' games stopped running in step."},
    };
    // Null and unknown codes both give null, and netplay_soft_exit then prints no message.
    if (!reason) return nullptr;
    for (const auto& r : k_reasons)
        if (std::strcmp(r.code, reason) == 0) return r.text;
    return nullptr;
}

int bind_error_kind(int system_error) {
    // The same condition has a different number on each platform: an address already in use is 98
    // on Linux, 48 on macOS and 10048 on Windows. The result 1 means in use, 2 not permitted, 3
    // not a local address and 0 anything else.
    switch (system_error) {
    case 13:
    case 10013: return 2;
    case 48:
    case 98:
    case 10048: return 1;
    case 49:
    case 99:
    case 10049: return 3;
    default: return 0;
    }
}

void netplay_start_failure_text(int code, int library_present, const char* bind, const char* peer, int stage,
                                int system_error, const char* system_text, char* out, size_t size) {
    if (!out || size == 0) return;
    if (!bind) bind = "";
    if (!peer) peer = "";
    std::string host, port;
    // Splits at the last colon, so "[::1]:7000" gives host "[::1]" and port "7000". Without a
    // colon, or with a host over 63 characters, both stay empty.
    if (const char* colon = std::strrchr(bind, ':')) {
        const size_t host_len = (size_t)(colon - bind);
        if (host_len <= 63) {
            host.assign(bind, host_len);
            port = colon + 1;
            // ":7000" listens on every address, and the message shows that as 0.0.0.0.
            if (host.empty()) host = "0.0.0.0";
        }
    }
    char detail[112];
    // The system's own words are used only if they are short, plain ASCII; otherwise just the
    // number is shown. With 80 characters and the longest int, the detail takes 109 bytes with its
    // terminator and fits the buffer.
    bool printable = system_text && system_text[0] != '\0' && std::strlen(system_text) <= 80;
    if (printable)
        for (const char* p = system_text; *p; ++p)
            if ((unsigned char)*p < 0x20 || (unsigned char)*p > 0x7E) printable = false;
    if (printable) std::snprintf(detail, sizeof detail, "(system error %d: %s)", system_error, system_text);
    else std::snprintf(detail, sizeof detail, "(system error %d)", system_error);

    // Tested first, so without the library the code and stage make no difference. The stage
    // matters only for code -3, and an unlisted stage falls to the general connection message.
    if (!library_present) {
        std::snprintf(out, size, "This build has no netplay: it was built without the netplay library.");
    } else if (code == -3 && stage == 1) {
        // The precisions %.5s and %.15s fit the longest port number and dotted IPv4 address, and
        // keep odd input from filling the message.
        switch (bind_error_kind(system_error)) {
        case 2:
            std::snprintf(out, size,
                          "Netplay could not open UDP port %.5s on %.15s (system error %d). The operating system "
                          "does not allow this port. Choose another port and start again.",
                          port.c_str(), host.c_str(), system_error);
            break;
        case 1:
            std::snprintf(out, size,
                          "Netplay could not open UDP port %.5s on %.15s (system error %d). Another program or the "
                          "operating system holds that port. Choose another port and start again.",
                          port.c_str(), host.c_str(), system_error);
            break;
        case 3:
            std::snprintf(out, size,
                          "Netplay could not listen on %.15s (system error %d). That address is not one of this "
                          "computer's addresses. Check the listen address and start again.",
                          host.c_str(), system_error);
            break;
        default:
            std::snprintf(out, size, "Netplay could not open UDP port %.5s on %.15s %s.", port.c_str(), host.c_str(),
                          detail);
            break;
        }
    } else if (code == -3 && stage == 3) {
        std::snprintf(out, size, "Netplay could not open a network socket %s.", detail);
    } else if (code == -3 && stage == 2) {
        std::snprintf(out, size, "Netplay could not start: \"%.60s\" is not an address and a port to listen on.",
                      bind);
    } else if (code == -3 && stage == 4) {
        std::snprintf(out, size, "Netplay could not start: the other player's address \"%.60s\" could not be used.",
                      peer);
    } else if (code == -3) {
        std::snprintf(out, size, "Netplay could not start its connection on %.60s.", bind);
    } else if (code == -4) {
        std::snprintf(out, size, "Netplay could not start the online connection.");
    } else {
        std::snprintf(out, size, "Netplay could not start (code %d).", code);
    }
}

int netplay_boot_mismatch_final(uint32_t since, uint32_t now, uint32_t hold) {
    // The unsigned difference survives a wrap of the clock: since 0xFFFFFFF0 and now 0x10 gives 32
    // elapsed. A since of 0 means that no mismatch is running.
    return since != 0 && (uint32_t)(now - since) >= hold ? 1 : 0;
}

int psx_transport_decide(int p, int b, int c, int d, int e, int f, int g) {
    // The tests are in order of priority. A nonzero b settles the result here: 2 if g is set and p
    // is not 2, otherwise -1.
    if (b && (p == 2 || !g)) return -1;
    if (b) return 2;
    if (c || p == 2) return 0;
    if ((d || e) && !f) return -1;
    if (d || e) return 0;
    // Reached only with b, c, d and e all zero, so p = 1 and g = 1 give 1 only when nothing
    // earlier applied.
    if (p == 1 && g) return 1;
    return 0;
}

int psx_ice_hub_map_seats(const int* slot_ids, int use_ids, int slot_count, int offset, const int* seat_ids,
                          int seat_count, int* out_slots, int* out_error) {
    if (out_error) *out_error = 0;
    auto fail = [&](int code) {
        if (out_error) *out_error = code;
        return -1;
    };
    // The limit of 32 matches the taken array below.
    if (slot_count < 2 || slot_count > 32 || seat_count < 1 || seat_count > 8 || !seat_ids || !out_slots ||
        (use_ids && !slot_ids))
        return fail(1);
    bool taken[32] = {};
    for (int s = 0; s < seat_count; ++s) {
        const int id = seat_ids[s];
        if (id < 0) return fail(2);
        for (int t = 0; t < s; ++t)
            if (seat_ids[t] == id) return fail(3);
        int j = -1;
        if (use_ids) {
            // Slot 0 is never given to a seat, so the search starts at 1. With slot_ids {9, 5, 7},
            // seats {7, 5} map to slots 2 and 1.
            for (int k = 1; k < slot_count; ++k)
                if (slot_ids[k] == id) {
                    j = k;
                    break;
                }
            if (j < 0) return fail(2);
        } else {
            j = offset ? id + 1 : id;
            if (j <= 0 || j >= slot_count) return fail(2);
        }
        if (taken[j]) return fail(3);
        taken[j] = true;
        // Written as the loop goes, so after a failure out_slots may be partly filled and must be
        // ignored.
        out_slots[s] = j;
    }
    // Every slot from 1 up needs a seat, so success implies seat_count == slot_count - 1. With
    // three slots, a single seat fails with 4.
    for (int k = 1; k < slot_count; ++k)
        if (!taken[k]) return fail(4);
    return 0;
}

const char* psx_ice_hub_map_error_text(int code) {
    switch (code) {
    case 0: return "ok";
    case 1: return "bad arguments";
    case 2: return "a connected seat holds no session slot";
    case 3: return "two connections for one seat";
    case 4: return "a session slot has no connection";
    default: return "unknown";
    }
}
