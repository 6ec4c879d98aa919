// A temporary project with a game.toml built from a minimal valid base.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "config/common/test_support.h"
#include "config/game/game_config.h"

namespace gametest {

inline const char* kGame =
    "[game]\nname = \"Test\"\nexe = \"bin/game.exe\"\nload_address = \"80010000\"\nentry_pc = \"80010000\"\n"
    "text_size = \"1000\"\nstack_base = \"801FFFF0\"\n";
inline const char* kRecompiler = "[recompiler]\nseeds = \"seeds.txt\"\n";

class Project {
public:
    Project() { cfgtest::write_file(dir_ / ".gitignore", ""); }
    const std::filesystem::path& root() const { return dir_.path(); }
    std::filesystem::path file() const { return dir_ / "game.toml"; }
    std::string file_text() const { return file().string(); }

    void write(const std::string& text) const { cfgtest::write_file(file(), text); }
    // The base [game] and [recompiler] tables followed by `extra`.
    void write_with(const std::string& extra) const { write(std::string(kGame) + kRecompiler + extra); }

    QuillomarV4::GameConfig load() const { return QuillomarV4::load_game_config(file()); }
    std::string error() const {
        return cfgtest::error_of([&] { QuillomarV4::load_game_config(file()); });
    }
    // The error text with the file path in front, as file messages read.
    std::string file_message(const std::string& rest) const { return file_text() + ": " + rest; }

private:
    cfgtest::TempDir dir_;
};

// A PS-X EXE image with the given header values and a zero payload.
inline std::string make_exe(uint32_t load, uint32_t entry, uint32_t text_size, uint32_t stack) {
    std::string b(2048 + text_size, '\0');
    std::memcpy(b.data(), "PS-X EXE", 8);
    auto put = [&](std::size_t off, uint32_t v) { std::memcpy(b.data() + off, &v, 4); };
    put(0x10, entry);
    put(0x18, load);
    put(0x1C, text_size);
    put(0x30, stack);
    return b;
}

}  // namespace gametest

namespace gametest {

// MIPS instruction words for the site checks.
constexpr uint32_t itype(uint32_t op, uint32_t rs, uint32_t rt, uint32_t imm) {
    return (op << 26) | (rs << 21) | (rt << 16) | (imm & 0xFFFFu);
}
constexpr uint32_t rtype(uint32_t rs, uint32_t rt, uint32_t rd, uint32_t shamt, uint32_t funct) {
    return (rs << 21) | (rt << 16) | (rd << 11) | (shamt << 6) | funct;
}

// A TOML string holding the value in hexadecimal.
inline std::string hx(uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "\"%08X\"", v);
    return buf;
}

}  // namespace gametest
