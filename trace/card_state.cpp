// The memory-card watches' state and the data-write watch's armed word. The feeders
// (card_watch.cpp, card_store_check.cpp) are units of their own, so that a program
// may put its own recorder in place of either.
#include "trace/rings.h"

CardArmedRead s_card_armed = {};
CardReadSummaryEntry s_card_summary[kCardReadSummaryCap];
uint32_t s_card_summary_count = 0;
uint64_t s_card_summary_seq = 0;
CardDataWriteEntry s_card_writes[kCardDataWritesCap];
uint32_t s_card_writes_head = 0;
uint64_t s_card_writes_seq = 0;

extern "C" {
int g_card_data_writes_armed = 0;
}
