/*
 * Builds CD images with predictable contents and drives the controller through its registers on a
 * simulated clock. Each user data byte is computed from sector number and offset, so a test can
 * work out what a read must return. Register accesses take no time; the clock is the global
 * psx_cycle_count, which step() moves together with cdrom_advance(), and the run functions loop
 * over step(). A test calls fresh() first, because controller, clock and event logs are shared by
 * the whole process.
 */
#include "tests/devices/cdrom/cdrom_session.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "devices/cdrom/cdrom.h"
#include "devices/cdrom/cdrom_runtime_services.h"
#include "tests/devices/cdrom/cdrom_test_services.h"

namespace cdrom_test {

namespace {

// One folder per test process (ctest runs cases in parallel), removed at exit.
std::string s_fixture_dir;

void remove_fixture_dir() {
    // The error_code overload keeps a failed removal from throwing out of an exit handler.
    std::error_code ec;
    std::filesystem::remove_all(s_fixture_dir, ec);
}

// The empty string marks the first call, so the folder is made and the handler registered once.
// The handler is registered after the string was constructed, so at exit it runs before the string
// is destroyed.
std::string fixture_dir() {
    if (s_fixture_dir.empty()) {
        s_fixture_dir = std::string(ZENDREL_TEST_BINARY_DIR) + "/cdrom_fixtures/" + std::to_string(getpid());
        std::filesystem::create_directories(s_fixture_dir);
        std::atexit(remove_fixture_dir);
    }
    return s_fixture_dir;
}

// Holds for 0 to 99: 25 gives 0x25.
uint8_t bcd(uint32_t v) { return (uint8_t)(((v / 10) << 4) | (v % 10)); }

void write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
}

}  // namespace

// Bytes 0 to 3 hold the sector number, low byte first, which identifies a sector from its start.
// The rest is a pattern modulo 256: sector 9, byte 4 is 9 * 13 + 4 * 7 = 145.
uint8_t user_byte(int32_t lba, int i) {
    if (i < 4) return (uint8_t)((uint32_t)lba >> (8 * i));
    return (uint8_t)(lba * 13 + i * 7);
}

std::vector<uint8_t> raw_sector(int32_t lba, const SectorKind& k) {
    std::vector<uint8_t> s(2352, 0);
    static const uint8_t sync[12] = {0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0};
    std::memcpy(s.data(), sync, 12);
    if (!k.sync) s[5] = 0x00;
    // The header address counts from 150 sectors before LBA 0, at 75 sectors a second. LBA 1000
    // becomes 1150, stored as 00:15:25 in BCD.
    const uint32_t a = (uint32_t)lba + 150;
    s[12] = bcd(a / 4500);
    s[13] = bcd((a / 75) % 60);
    s[14] = bcd(a % 75);
    s[15] = k.mode;
    // Mode 2 user data start 8 bytes later because the subheader is stored twice, at 16 and at 20.
    // Whatever follows the 2048 user bytes stays zero.
    const int user = k.mode == 2 ? 24 : 16;
    if (k.mode == 2) {
        const uint8_t sub[4] = {k.file, k.channel, k.submode, k.coding};
        std::memcpy(&s[16], sub, 4);
        std::memcpy(&s[20], sub, 4);
    }
    for (int i = 0; i < 2048; ++i) s[(size_t)(user + i)] = user_byte(lba, i);
    return s;
}

std::string write_raw_image(const std::string& name, int count, const std::function<SectorKind(int32_t)>& kind) {
    std::vector<uint8_t> bytes;
    for (int l = 0; l < count; ++l) {
        // An empty function object means default sectors, which are Mode 2 data.
        const std::vector<uint8_t> s = raw_sector(l, kind ? kind(l) : SectorKind{});
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
    const std::string path = fixture_dir() + "/" + name + ".bin";
    write_file(path, bytes);
    return path;
}

std::string write_cooked_image(const std::string& name, int count) {
    std::vector<uint8_t> bytes;
    for (int l = 0; l < count; ++l)
        for (int i = 0; i < 2048; ++i) bytes.push_back(user_byte(l, i));
    const std::string path = fixture_dir() + "/" + name + ".iso";
    write_file(path, bytes);
    return path;
}

int16_t audio_sample(int32_t lba) { return (int16_t)(100 + lba); }

std::string write_cue_image(const std::string& name, int data, int audio, int frames) {
    const std::string dir = fixture_dir();
    std::string cue;
    {
        std::vector<uint8_t> bytes;
        for (int l = 0; l < data; ++l) {
            const std::vector<uint8_t> s = raw_sector(l, SectorKind{});
            bytes.insert(bytes.end(), s.begin(), s.end());
        }
        write_file(dir + "/" + name + "-01.bin", bytes);
        cue += "FILE \"" + name + "-01.bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n";
    }
    // Runs on across the audio tracks, so samples follow the disc position and not the track. With
    // data = 10 and frames = 5, track 2 starts at sample value 110 and track 3 at 115.
    int32_t lba = data;
    for (int t = 0; t < audio; ++t) {
        std::vector<uint8_t> bytes;
        for (int f = 0; f < frames; ++f, ++lba) {
            const int16_t v = audio_sample(lba);
            // 588 stereo pairs of 4 bytes fill one 2352-byte sector, low byte first.
            for (int k = 0; k < 588; ++k) {
                const uint16_t l = (uint16_t)v, r = (uint16_t)(int16_t)-v;
                bytes.push_back((uint8_t)l);
                bytes.push_back((uint8_t)(l >> 8));
                bytes.push_back((uint8_t)r);
                bytes.push_back((uint8_t)(r >> 8));
            }
        }
        // A name of up to 56 characters fits with the "-NN.bin" suffix.
        char file[64], track[64];
        std::snprintf(file, sizeof file, "%s-%02d.bin", name.c_str(), t + 2);
        std::snprintf(track, sizeof track, "  TRACK %02d AUDIO\n    INDEX 01 00:00:00\n", t + 2);
        write_file(dir + "/" + file, bytes);
        cue += std::string("FILE \"") + file + "\" BINARY\n" + track;
    }
    const std::string path = dir + "/" + name + ".cue";
    // The temporary stream closes at the end of this statement, so the sheet is complete when its
    // path is returned.
    std::ofstream(path) << cue;
    return path;
}

uint64_t now() { return psx_cycle_count; }

void write_reg(uint32_t address, uint8_t value) { cdrom_write(address, value); }

uint8_t read_reg(uint32_t address) { return (uint8_t)cdrom_read(address); }

// Index 0 must be selected before the parameter and command ports are written, and it stays
// selected afterwards.
void command(uint8_t cmd, std::initializer_list<uint8_t> params) {
    write_reg(0x1F801800, 0);
    for (uint8_t p : params) write_reg(0x1F801802, p);
    write_reg(0x1F801801, cmd);
}

// Status bit 0x20 says that response bytes are left, so this drains the whole response and returns
// an empty vector if there is none.
std::vector<uint8_t> take_response() {
    std::vector<uint8_t> r;
    while (read_reg(0x1F801800) & 0x20) r.push_back(read_reg(0x1F801801));
    return r;
}

// The flag is read under index 1; index 0 is put back for the data and response reads that follow.
uint8_t flag() {
    write_reg(0x1F801800, 1);
    const uint8_t f = read_reg(0x1F801803) & 7;
    write_reg(0x1F801800, 0);
    return f;
}

void ack(uint8_t bits) {
    write_reg(0x1F801800, 1);
    write_reg(0x1F801803, bits);
    write_reg(0x1F801800, 0);
}

void set_request(uint8_t value) {
    write_reg(0x1F801800, 0);
    write_reg(0x1F801803, value);
}

namespace {

// One scheduler step of at most `max` cycles: up to the controller's next event,
// in steps of 256 while a presented interrupt keeps the query at 0.
void step(uint64_t max) {
    uint32_t r = cdrom_cycles_to_irq(255);
    if (r == 0) {
        // Handles what is already due without moving the clock, then asks again. The fallback of
        // 256 keeps the run loops progressing when the answer stays 0.
        cdrom_advance(0);
        r = cdrom_cycles_to_irq(255);
        if (r == 0) r = 256;
    }
    const uint64_t s = std::min<uint64_t>(std::min<uint64_t>(r, 0x4000), max);
    // The clock moves first, so services that read it during cdrom_advance() see the end of the
    // step.
    psx_cycle_count += s;
    cdrom_advance((uint32_t)s);
}

}  // namespace

void run_for(uint64_t cycles) {
    const uint64_t end = psx_cycle_count + cycles;
    while (psx_cycle_count < end) step(end - psx_cycle_count);
}

// Returns at once if a flag is still pending, so acknowledge the previous interrupt first. A
// timeout also returns a cycle; only flag() tells the two apart.
uint64_t run_until_flag(uint64_t limit) {
    const uint64_t end = psx_cycle_count + limit;
    while (flag() == 0 && psx_cycle_count < end) step(end - psx_cycle_count);
    return psx_cycle_count;
}

// The count includes interrupts already logged. Returns 0 if none was logged, and after a timeout
// the cycle of an earlier one.
uint64_t run_until_raises(size_t count, uint64_t limit) {
    const uint64_t end = psx_cycle_count + limit;
    while (irqs.size() < count && psx_cycle_count < end) step(end - psx_cycle_count);
    return irqs.empty() ? 0 : irqs.back().cycle;
}

std::vector<uint8_t> read_data(int n) {
    std::vector<uint8_t> out;
    for (int i = 0; i < n; ++i) out.push_back(read_reg(0x1F801802));
    return out;
}

void fresh(const char* path, uint64_t start) {
    reset_doubles(start);
    cdrom_init(nullptr);  // drops nothing: a null path keeps the mounted image
    // Since null would keep the mounted image, a path that cannot be opened stands for no disc.
    cdrom_init(path ? path : "/nonexistent/none.bin");
    // Set every time because tests change speed and rate, and the logs are cleared last so that
    // set-up leaves no entries.
    cdrom_set_speed(1);
    cdrom_set_instant_rate(32);
    cdrom_set_game_speed(1);
    irqs.clear();
    ring_events.clear();
}

}  // namespace cdrom_test
