#pragma once
// The command handlers built in this program (one file per family).

#include "debug/debug_server.h"

void cmd_continue(int id, const char* line);
void cmd_dirty_break_clear(int id, const char* line);
void cmd_dirty_break_range(int id, const char* line);
void cmd_dirty_break_state(int id, const char* line);
void cmd_display_ring_aux(int id, const char* line);
void cmd_display_ring_get(int id, const char* line);
void cmd_display_ring_stats(int id, const char* line);
void cmd_dump_buffer(int id, const char* line);
void cmd_first_failure(int id, const char* line);
void cmd_frame(int id, const char* line);
void cmd_frame_fingerprint(int id, const char* line);
void cmd_frame_range(int id, const char* line);
void cmd_frame_timeseries(int id, const char* line);
void cmd_game_options(int id, const char* line);
void cmd_xlate(int id, const char* line);
void cmd_get_frame(int id, const char* line);
void cmd_get_registers(int id, const char* line);
void cmd_get_snapshots(int id, const char* line);
void cmd_history(int id, const char* line);
void cmd_host_osd_shot(int id, const char* line);
void cmd_kernel_bless(int id, const char* line);
void cmd_mem_words(int id, const char* line);
void cmd_pause(int id, const char* line);
void cmd_ping(int id, const char* line);
void cmd_present_shot(int id, const char* line);
void cmd_present_shot_seq(int id, const char* line);
void cmd_quit(int id, const char* line);
void cmd_read_frame_ram(int id, const char* line);
void cmd_read_ram(int id, const char* line);
void cmd_record_frame(int id, const char* line);
void cmd_record_frame_dump(int id, const char* line);
void cmd_record_reads_dump(int id, const char* line);
void cmd_run_to_frame(int id, const char* line);
void cmd_savestate(int id, const char* line);
void cmd_savestate_status(int id, const char* line);
void cmd_screenshot(int id, const char* line);
void cmd_screenshot_file(int id, const char* line);
void cmd_screenshot_hires(int id, const char* line);
void cmd_screenshot_wide_hires(int id, const char* line);
void cmd_set_snapshot(int id, const char* line);
void cmd_snapshot_status(int id, const char* line);
void cmd_step(int id, const char* line);
void cmd_turbo(int id, const char* line);
void cmd_turbo_state(int id, const char* line);
void cmd_wide_full(int id, const char* line);
void cmd_wide_shot(int id, const char* line);
void cmd_write_ram(int id, const char* line);
