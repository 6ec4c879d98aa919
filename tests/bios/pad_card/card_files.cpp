/*
 * Writes two identical patterned card files to a temporary folder, binds them to the serial port's
 * slots before the base set-up initialises the driver, and reads frames back from disk for
 * comparison.
 */
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "card_machine.h"
#include "devices/sio/memcard.h"
#include "devices/sio/sio.h"

namespace card_test {

void CardMachine::SetUp() {
    // mkdtemp replaces the X's in place, so the template must be a writable array.
    char tmpl[] = "/tmp/card_driver_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    std::vector<u8> image(MEMCARD_SIZE);
    for (u32 i = 0; i < MEMCARD_SIZE; ++i) image[i] = card_byte(i / 128, i % 128);
    for (const char* name : {"/card1.mcd", "/card2.mcd"}) {
        std::ofstream f(dir_ + name, std::ios::binary);
        f.write(reinterpret_cast<const char*>(image.data()), (std::streamsize)image.size());
    }
    bind_cards(true);
    CardDriverMachine::SetUp();
}

void CardMachine::TearDown() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

void CardMachine::bind_cards(bool second_card) {
    // Named strings keep the c_str pointers valid through the call.
    const std::string p1 = dir_ + "/card1.mcd", p2 = dir_ + "/card2.mcd";
    const MemcardSlotConfig cfg{p1.c_str(), 1, p2.c_str(), second_card ? 1 : 0};
    memcard_init_slots(dir_.c_str(), &cfg);
    sio_init();
}

std::vector<u8> CardMachine::card_file_frame(int slot, u32 sector) const {
    std::ifstream f(dir_ + (slot == 0 ? "/card1.mcd" : "/card2.mcd"), std::ios::binary);
    std::vector<u8> b(128);
    // Frames are 128 bytes, so sector 0x10 starts at 0x800; a failed read leaves zeros.
    f.seekg((std::streamoff)sector * 128);
    f.read(reinterpret_cast<char*>(b.data()), 128);
    return b;
}

}  // namespace card_test
