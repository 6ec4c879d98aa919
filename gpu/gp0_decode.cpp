// gp0_dispatch_command: turns one complete GP0 command into gr_* calls.
// Primitive families are decoded in gp0_primitives.cpp.
#include <cstdio>

#include "gpu/gpu_internal.h"
#include "gpu/gpu_state.h"
#include "gpu/gr_backend.h"
#include "gpu/neighbour_services.h"
#include "trace/control.h"

namespace {
// Opcode ranges are tested in ascending order, and each branch returns, so a later test can rely
// on the earlier ones having failed. Parameter words are read straight from gp0_cmd_buf, which
// must already hold the whole command. Transfers between CPU and VRAM are merely started here,
// while environment commands store their fields in shared state and pass them to the backend.
// Opcodes that must not arrive end in a fatal halt that does not return.
[[noreturn]] void unimplemented(uint32_t command) {
    static char message[96];
    std::snprintf(message, sizeof message, "GPU GP0 unimplemented command 0x%02X (word 0x%08X)", command & 0xFF,
                  gp0_cmd_buf[0]);
    trace_fatal_halt(message);
}

// A zero size field means the full extent, because 10 and 9 bits cannot hold 1024 and 512. A size
// word of 0x00100000 therefore copies 1024 by 16 pixels.
void vram_copy() {
    const uint32_t src = gp0_cmd_buf[1], dst = gp0_cmd_buf[2], size = gp0_cmd_buf[3];
    const int w = (size & 0x3FF) ? static_cast<int>(size & 0x3FF) : 1024;
    const int h = ((size >> 16) & 0x1FF) ? static_cast<int>((size >> 16) & 0x1FF) : 512;
    gr_copy_rect(static_cast<int>(src & 0x3FF), static_cast<int>((src >> 16) & 0x1FF), static_cast<int>(dst & 0x3FF),
                 static_cast<int>((dst >> 16) & 0x1FF), w, h);
}
}  // namespace

void gp0_dispatch_command(uint32_t command) {
    command &= 0xFF;
    const uint32_t w0 = gp0_cmd_buf[0];
    if (command <= 0x01) return;
    if (command == 0x02) {
        gp0_exec_fill_rect();
        return;
    }
    if (command == 0x1F) {
        // The interrupt-request command: accepted by the console; it is not
        // emulated here, so it is counted and otherwise ignored.
        ++gp0_ignored_count;
        return;
    }
    // Opcodes 0x03 to 0x1E are dropped without touching gp0_ignored_count, which counts 0x1F.
    if (command < 0x20) return;
    if (command < 0x80) {
        // Polylines are streamed by the port and never arrive here.
        if ((command >= 0x48 && command <= 0x4F) || (command >= 0x58 && command <= 0x5F)) unimplemented(command);
        gp0_draw_primitive(command);
        return;
    }
    if (command < 0xA0) {
        vram_copy();
        return;
    }
    if (command < 0xC0) {
        gpu_begin_cpu_to_vram(gp0_cmd_buf[1], gp0_cmd_buf[2]);
        return;
    }
    if (command < 0xE0) {
        gpu_begin_vram_to_cpu(gp0_cmd_buf[1], gp0_cmd_buf[2]);
        return;
    }
    switch (command) {
        case 0xE1:
            gp0_exec_draw_mode();
            return;
        case 0xE2:
            // The mask strips the opcode byte and the four unused bits below it, leaving the four
            // 5-bit window fields packed for the backend.
            texture_window_value = w0 & 0xFFFFF;
            gr_set_texture_window(texture_window_value);
            return;
        case 0xE3:
            gp0_exec_draw_area_tl();
            return;
        case 0xE4:
            gp0_exec_draw_area_br();
            return;
        case 0xE5:
            gp0_exec_draw_offset();
            return;
        case 0xE6:
            set_mask_bit = static_cast<int32_t>(w0 & 1);
            check_mask_bit = static_cast<int32_t>((w0 >> 1) & 1);
            gr_set_mask_bits(set_mask_bit, check_mask_bit);
            return;
        default:
            break;
    }
    if (command >= 0xF0 && command <= 0xFE) unimplemented(command);
    // 0xE0, 0xE7-0xEF and 0xFF: ignored.
}
