// Register sessions with the CD-ROM controller and disc images written by the tests.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace cdrom_test {

// ---- Disc images ----
// How one sector of a raw image is made: header mode byte and, for Mode 2, the
// subheader. The user data of sector L are user_byte(L, i).
struct SectorKind {
    uint8_t mode = 2;
    uint8_t file = 0;
    uint8_t channel = 0;
    uint8_t submode = 0x08;  // data
    uint8_t coding = 0;
    bool sync = true;  // false: the sync pattern's sixth byte is 0x00
};
uint8_t user_byte(int32_t lba, int i);
// The 2352 bytes of sector `lba` as the raw image writer stores them.
std::vector<uint8_t> raw_sector(int32_t lba, const SectorKind& kind);
// A plain raw (2352-byte sector) image of `count` sectors; path returned.
std::string write_raw_image(const std::string& name, int count,
                            const std::function<SectorKind(int32_t)>& kind = nullptr);
// A plain cooked (2048-byte sector) image.
std::string write_cooked_image(const std::string& name, int count);
// A CUE sheet: track 1 a Mode 2 data track of `data` sectors, then `audio` audio
// tracks of `frames` sectors each, every file separate; path of the sheet returned.
std::string write_cue_image(const std::string& name, int data, int audio, int frames);
// Sample value of every left sample of audio sector `lba` (right = -left).
int16_t audio_sample(int32_t lba);

// ---- Register session ----
uint64_t now();
void write_reg(uint32_t address, uint8_t value);
uint8_t read_reg(uint32_t address);
void command(uint8_t cmd, std::initializer_list<uint8_t> params = {});
std::vector<uint8_t> take_response();
uint8_t flag();  // current interrupt type 0-7
void ack(uint8_t bits = 0x1F);
void set_request(uint8_t value);
// Steps the controller the way the device scheduler does: never past its next event.
void run_for(uint64_t cycles);
// Runs until the interrupt flag is non-zero (or `limit` cycles passed); returns the cycle.
uint64_t run_until_flag(uint64_t limit);
// Runs until line 2 has been raised `count` times in total; returns the cycle of the last.
uint64_t run_until_raises(size_t count, uint64_t limit);
// Takes `n` bytes from the data register.
std::vector<uint8_t> read_data(int n);

// Fresh controller and doubles at cycle `start`, with the image at `path` (null: none).
void fresh(const char* path, uint64_t start = 1000);

}  // namespace cdrom_test
