/* The contract between the runtime and a native overlay module, in plain C so
 * that a module compiled by gcc or tcc includes it as it stands.
 *
 * A module exports:
 *   uint32_t overlay_abi(void);                 must return PSX_OVERLAY_MODULE_TAG
 *   uint64_t overlay_pair_id(void);             only when its manifest has a P record
 *   void overlay_init(const void* const* cb);   receives the service table below
 *   void overlay_flush_cycles(void);            charges the cycles it has not charged yet
 *   void func_XXXXXXXX(PsxOverlayCpu* ctx);     one per manifest entry (8 upper-case hex digits)
 * and indexes the service table by the slot numbers below. */
#ifndef PSX_OVERLAY_MODULE_H
#define PSX_OVERLAY_MODULE_H

#include <stdint.h>

#define PSX_OVERLAY_MODULE_TAG 0x0002001Eu
#define PSX_OVERLAY_SLOT_COUNT 52

/* Slots of the service table (the order is the ABI). */
enum {
    PSX_OVL_DISPATCH_CALL = 0,      /* void (ctx, target, return address) */
    PSX_OVL_CI = 1,                 /* void (ctx): interrupt check at a block end */
    PSX_OVL_CI_AT = 2,              /* void (ctx, next pc) */
    PSX_OVL_CPU_CHARGE = 3,         /* void (cycles) */
    PSX_OVL_GTE_EXECUTE = 4,
    PSX_OVL_SYSCALL = 5,
    PSX_OVL_UNKNOWN_DISPATCH = 6,
    PSX_OVL_EMPTY = 7,              /* always null */
    PSX_OVL_RESTORE_STATE_ESCAPE = 8,
    PSX_OVL_CALL_BAIL = 9,          /* int* */
    PSX_OVL_BAIL_FIRST = 10,        /* uint64_t* */
    PSX_OVL_BAIL_RESOLVED = 11,     /* uint64_t* */
    PSX_OVL_WS_BACKDROP_X = 12,
    PSX_OVL_WS_X_MARGIN = 13,
    PSX_OVL_WS_SPRITE_TAG = 14,
    PSX_OVL_WS_BACKDROP_VALUE = 15,
    PSX_OVL_NATIVE_BAD_ENTRY = 16,  /* void (ctx, owner, pc) */
    PSX_OVL_CYC_LOAD_WORD_SLOW = 17,
    PSX_OVL_CYC_LOAD_HALF_SLOW = 18,
    PSX_OVL_CYC_LOAD_BYTE = 19,
    PSX_OVL_CYC_LWC2_READ = 20,
    PSX_OVL_ICACHE_FETCH = 21,
    PSX_OVL_MULDIV_SET = 22,
    PSX_OVL_MULDIV_STALL = 23,
    PSX_OVL_MULT_LATENCY_S = 24,
    PSX_OVL_MULT_LATENCY_U = 25,
    PSX_OVL_GTE_STALL = 26,
    PSX_OVL_GTE_READ = 27,
    PSX_OVL_SLICE_BLOCK = 28,
    PSX_OVL_GTE_READ_DATA = 29,
    PSX_OVL_GTE_READ_CTRL = 30,
    PSX_OVL_GTE_WRITE_DATA = 31,
    PSX_OVL_GTE_WRITE_CTRL = 32,
    PSX_OVL_RFE_MARK_ESCAPE = 33,
    PSX_OVL_WS_PLAYER_X_BOUND = 34,
    PSX_OVL_GTE_PRECISION_STORE = 35,
    PSX_OVL_WS_DEPTH_BOUND = 36,
    PSX_OVL_WS_PLANE_NX = 37,
    PSX_OVL_WS_XCLIP_BOUND = 38,
    PSX_OVL_WS_CULL_KEEP = 39,
    PSX_OVL_WS_ASPECT_CONE = 40,
    PSX_OVL_WS_ANGLE_WIDEN = 41,
    PSX_OVL_GAME_TEXT_NATIVE_OK = 42,
    PSX_OVL_PGXP_TABLE = 43,        /* const void* const[5]: load, store, alu, muldiv, cop2 */
    PSX_OVL_WS_SCREEN_X_BOUND = 44,
    PSX_OVL_MOD_FUNCTION_ENTRY = 45,
    PSX_OVL_LAST_STORE_PC = 46,     /* uint32_t*: the guest pc of each store is written here */
    PSX_OVL_WS_MASKED_REJECT = 47,
    PSX_OVL_WS_NCLIP_BRANCH = 48,
    PSX_OVL_WS_CULL_SCALE = 49,
    PSX_OVL_GTE_NCLIP_EXACT_SIGN = 50,
    PSX_OVL_MOD_INSTRUCTION = 51
};

/* The guest CPU context as modules see it: the same layout as the runtime's
 * CPUState (checked field by field where the runtime compiles this header). */
typedef struct PsxOverlayCpu {
    uint32_t gpr[32];
    uint32_t pc;
    uint32_t hi;
    uint32_t lo;
    uint32_t cop0[32];
    uint32_t gte_data[32];
    uint32_t gte_ctrl[32];
    uint32_t (*read32)(uint32_t address);
    void (*write32)(uint32_t address, uint32_t value);
    uint32_t (*read16)(uint32_t address);
    void (*write16)(uint32_t address, uint32_t value);
    uint32_t (*read8)(uint32_t address);
    void (*write8)(uint32_t address, uint32_t value);
    uint64_t muldiv_ready;
    uint64_t gte_ready;
    uint8_t stall[33];
    uint8_t stall_cur;
    uint8_t load_prev;
    uint8_t load_pending;
    uint32_t load_latency;
} PsxOverlayCpu;

typedef void (*PsxOverlayDispatchCallFn)(PsxOverlayCpu* ctx, uint32_t target, uint32_t return_address);
typedef void (*PsxOverlayCiFn)(PsxOverlayCpu* ctx);
typedef void (*PsxOverlayCiAtFn)(PsxOverlayCpu* ctx, uint32_t next_pc);
typedef void (*PsxOverlayChargeFn)(uint32_t cycles);
typedef void (*PsxOverlayBadEntryFn)(PsxOverlayCpu* ctx, uint32_t owner, uint32_t pc);
typedef void (*PsxOverlayFunction)(PsxOverlayCpu* ctx);

#endif
