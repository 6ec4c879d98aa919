// [[draw_distance.clamp]] of game.toml and the register-read predicate its
// instruction check applies.
#include <set>
#include <stdexcept>

#include <fmt/format.h>

#include "config/toml/config_values.h"
#include "config/game/game_config.h"
#include "config/toml/toml_access.h"

namespace QuillomarV4 {

using namespace tomlx;

// Decodes the MIPS fields of the word: the opcode in the top 6 bits, then rs and rt with 5 bits
// each. For 0x28620100 the opcode is 10 (SLTI), rs is 3 and rt is 2, so it reads register 3 but
// not register 2, which it only writes.
bool draw_distance_clamp_reads(uint32_t word, uint32_t reg) {
    // Register 0 is constantly zero on MIPS, so clamping it would have no meaning.
    if (reg < 1 || reg > 31) return false;
    const uint32_t op = word >> 26;
    const uint32_t rs = (word >> 21) & 31u;
    const uint32_t rt = (word >> 16) & 31u;
    // ADDI to XORI read rs only. LUI, opcode 15, is left out because it reads no register.
    if (op >= 8 && op <= 14) return rs == reg;
    if (op != 0) return false;
    const uint32_t funct = word & 63u;
    // SLL, SRL and SRA shift rt by a constant, so rs is not an operand.
    if (funct == 0 || funct == 2 || funct == 3) return rt == reg;
    // Variable shifts, three-register arithmetic and logic, SLT and SLTU read both registers.
    if (funct == 4 || funct == 6 || funct == 7 || (funct >= 32 && funct <= 39) || funct == 42 || funct == 43)
        return rs == reg || rt == reg;
    return false;
}

void read_draw_distance(GameConfig& cfg, const toml::value& root, const std::string& file) {
    if (!has(root, "draw_distance")) return;
    const toml::value& dd = root.at("draw_distance");
    if (!has(dd, "clamp")) return;
    std::set<uint32_t> seen;
    for (const toml::value& e : dd.at("clamp").as_array()) {
        DrawDistanceClampSite s;
        s.address = get_hex(e, "address", "draw_distance.clamp.address");
        s.expected = get_hex(e, "expected", "draw_distance.clamp.expected");
        const int64_t reg = get_int(e, "reg");
        const int64_t max = get_int(e, "max");
        if ((s.address & 3u) != 0)
            throw std::runtime_error(
                fmt::format("{}: draw-distance clamp address 0x{:08X} is not instruction-aligned", file, s.address));
        // Uniqueness is judged on the guest_physical value, so two addresses that map to one place
        // count as duplicates.
        if (!seen.insert(guest_physical(s.address)).second)
            throw std::runtime_error(
                fmt::format("{}: duplicate draw-distance clamp address 0x{:08X}", file, s.address));
        if (reg < 1 || reg > 31)
            throw std::runtime_error(
                fmt::format("{}: draw-distance clamp at 0x{:08X}: reg must be 1..31", file, s.address));
        // Checked while still 64 bits wide, because the cast below would silently drop the high
        // bits.
        if (max < INT32_MIN || max > INT32_MAX)
            throw std::runtime_error(
                fmt::format("{}: draw-distance clamp at 0x{:08X}: max is not a signed 32-bit value", file, s.address));
        s.reg = static_cast<uint32_t>(reg);
        s.max = static_cast<int32_t>(max);
        // Comes after the range check on reg, so a failure here can only mean that the instruction
        // does not fit.
        if (!draw_distance_clamp_reads(s.expected, s.reg))
            throw std::runtime_error(fmt::format(
                "{}: draw-distance clamp at 0x{:08X}: expected 0x{:08X} must be an ALU instruction that reads reg {}",
                file, s.address, s.expected, s.reg));
        cfg.draw_distance_clamps.push_back(s);
    }
}

}  // namespace QuillomarV4
