// The serial port's card diagnostics belong to the debug subsystem, which
// this test executable does not link: they record nothing here.
#include "devices/sio/sio_runtime_services.h"

extern "C" {
void card_read_summary_record(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                              const std::uint8_t*) {}
void card_data_writes_arm(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {}
}
