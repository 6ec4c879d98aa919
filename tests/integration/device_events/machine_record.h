// One line per vertical blank that shows what the devices did since the last
// one and where the machine stands: the state digests (CPU, clocks, counters,
// RAM; CD-ROM; SPU; DMA; serial port; picture), the guest clock, the counts of
// interrupt polls, stores and device-register accesses, interrupt deliveries,
// and the device event ring's records since the last line (their count and a
// digest over every field of each record).
//
// Two runs that step the devices alike give equal lines blank for blank; the
// first field that differs names what went apart.
#pragma once

#include <string>
#include <vector>

namespace machine_record {

// The line of this vertical blank ("blank N name value name value ...").
std::string note_blank(unsigned blank);

// The fields of a line as name/value pairs, in order (the blank first).
std::vector<std::pair<std::string, std::string>> fields(const std::string& line);

// Empty when the two records are equal; otherwise which blank and which
// fields differ, with both values, and how many blanks differ in all.
std::string compare(const std::vector<std::string>& expected, const std::vector<std::string>& actual);

}  // namespace machine_record
