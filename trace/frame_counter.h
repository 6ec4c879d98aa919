// The frame counter (64-bit): the host increments it at the start of every host
// frame; diagnostic records keep its low 32 bits.
#pragma once

#include <cstdint>

extern uint64_t s_frame_count;

// A thread that runs work the emulation thread recorded (the render thread
// running a record, or drawing a frame of its own from a recorded one) points
// this at the record's frame and guest cycle for the length of the work
// (trace/recorded_stamp.cpp): what it stamps is the recording's, and it never
// reads the emulation thread's counters while they move.
struct RecordedStamp {
    uint64_t frame, cycle;
};
extern thread_local constinit const RecordedStamp* t_recorded_stamp;

// Points t_recorded_stamp at a stamp for the scope's length, then puts back
// the one before (scopes nest).
class RecordedStampScope {
public:
    explicit RecordedStampScope(const RecordedStamp* stamp) : before_(t_recorded_stamp) { t_recorded_stamp = stamp; }
    ~RecordedStampScope() { t_recorded_stamp = before_; }
    RecordedStampScope(const RecordedStampScope&) = delete;
    RecordedStampScope& operator=(const RecordedStampScope&) = delete;

private:
    const RecordedStamp* before_;
};

// The frame counter as the calling thread may read it.
inline uint64_t frame_count_now() { return t_recorded_stamp ? t_recorded_stamp->frame : s_frame_count; }

// Its low 32 bits, for callers of C linkage.
extern "C" uint32_t psx_host_frame_number(void);
