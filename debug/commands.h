#pragma once
// The command handlers built in this program (one file per family).

#include "debug/debug_server.h"

void cmd_continue(int id, const char* line);
void cmd_dirty_break_clear(int id, const char* line);
void cmd_dirty_break_range(int id, const char* line);
void cmd_dirty_break_state(int id, const char* line);
void cmd_frame(int id, const char* line);
void cmd_frame_fingerprint(int id, const char* line);
void cmd_game_options(int id, const char* line);
void cmd_get_registers(int id, const char* line);
void cmd_kernel_bless(int id, const char* line);
void cmd_mem_words(int id, const char* line);
void cmd_pause(int id, const char* line);
void cmd_ping(int id, const char* line);
void cmd_quit(int id, const char* line);
void cmd_read_ram(int id, const char* line);
void cmd_record_frame(int id, const char* line);
void cmd_record_frame_dump(int id, const char* line);
void cmd_record_reads_dump(int id, const char* line);
void cmd_run_to_frame(int id, const char* line);
void cmd_savestate(int id, const char* line);
void cmd_savestate_status(int id, const char* line);
void cmd_snapshot_status(int id, const char* line);
void cmd_step(int id, const char* line);
void cmd_turbo(int id, const char* line);
void cmd_turbo_state(int id, const char* line);
void cmd_write_ram(int id, const char* line);
