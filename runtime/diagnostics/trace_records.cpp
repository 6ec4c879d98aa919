// The records the dispatcher's traces keep and the crash report and the commands
// read: the recent-dispatch ring and the dirty-RAM block and flow logs. A unit of
// their own, so that a reader links the records and not the trace (a test may
// stand in for the dispatch trace with its own recorder).
#include "runtime/diagnostics/dispatch_trace.h"

extern "C" {
PsxDispTail g_disp_tail[PSX_DISP_TAIL_SIZE];
u64 g_disp_tail_seq = 0;
PsxDirtyBlockLogRecord g_dirty_ram_block_log;
u64 g_dirty_ram_block_log_seq = 0;
PsxDirtyFlowLogRecord g_dirty_ram_flow_log;
u64 g_dirty_ram_flow_log_seq = 0;
}
