// The configuration's view of the guest machine: what config/ (on the floor
// below the machine core) reads of guest RAM, the values of the game options
// it keeps across runs. The machine core fills the table in as the program
// starts (runtime/memory/memory.cpp); until then, and in a program without the
// core, every entry is empty.
#pragma once

#include <cstdint>

struct ConfigGuestView {
    // The byte a guest load would see at a 32-bit guest address. May be null
    // (0: an option whose byte cannot be read keeps the value 0).
    uint32_t (*read_byte)(uint32_t address);
};

extern ConfigGuestView g_config_guest_view;

inline uint32_t config_guest_read_byte(uint32_t address) {
    return g_config_guest_view.read_byte ? g_config_guest_view.read_byte(address) : 0;
}
