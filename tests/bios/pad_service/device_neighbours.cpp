// What the real serial port calls in the diagnostics, which are not linked
// into this test: nothing is traced.
#include <cstdint>

#include "devices/sio/sio_runtime_services.h"

extern "C" {
void card_read_summary_record(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                              const std::uint8_t*) {}
void card_data_writes_arm(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {}
}
