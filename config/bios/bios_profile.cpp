/*
 * Turns a BIOS profile in TOML into a BiosConfig and throws std::runtime_error at the first fault
 * it detects itself. load_bios_config makes the path absolute and runs the actual reader inside
 * with_file_errors. The reader finds the project root early, because the ROM, seeds and output
 * paths are resolved against it. It then takes the required program and [recompiler] blocks, and
 * last the optional tables. An absent optional key keeps its struct default or takes a fallback
 * chosen here.
 */
#include "config/bios/bios_profile.h"

#include <stdexcept>
#include <system_error>

#include <fmt/format.h>
#include <toml.hpp>

#include "config/toml/config_values.h"
#include "config/toml/toml_file.h"
#include "config/game/project_root.h"
#include "config/toml/toml_access.h"
#include "config/bios/bios_rom.h"
#include "platform/host_paths.h"

namespace QuillomarV4 {

using namespace tomlx;

namespace {

// Being noreturn, it ends the branch that calls it; the code after a check relies on that and does
// not test again.
[[noreturn]] void fail(const std::string& text) { throw std::runtime_error(text); }

// The cast keeps the low 32 bits with no range check of its own, so -1 would become 0xFFFFFFFF.
uint32_t low32(const toml::value& t, const char* key) { return static_cast<uint32_t>(get_int(t, key)); }

}  // namespace

namespace {

BiosConfig load_bios_config_unwrapped(const std::filesystem::path& path) {
    BiosConfig c;
    c.config_path = host_path_is_absolute(path) ? path : std::filesystem::absolute(path);
    const std::string file = c.config_path.string();
    std::error_code ec;
    // This overload reports through ec instead of throwing. A failed lookup gives type none and so
    // ends in the same message as a missing file; a directory gets past this test.
    const auto st = std::filesystem::status(c.config_path, ec);
    if (st.type() == std::filesystem::file_type::none || st.type() == std::filesystem::file_type::not_found)
        fail(fmt::format("config file not found: {}", file));
    c.project_root = find_project_root(c.config_path);

    toml::value root;
    // Only syntax errors are reworded here; other exceptions from the parser pass up to the
    // wrapper in load_bios_config.
    try {
        root = parse_toml_file(c.config_path);
    } catch (const toml::syntax_error& e) {
        fail(fmt::format("TOML syntax error in {}: {}", file, e.what()));
    }
    if (has(root, "runtime"))
        fail(fmt::format(
            "{}: a BIOS profile has no [runtime] block \u2014 it describes an image, not a preference. Runtime options "
            "belong in game.toml / settings.toml. (The BIOS-dependent HLE gating is expressed by "
            "[recompiler.runtime_exports]: shell_entry_phys enables the boot-skip, deliver_event_ret enables the "
            "kernel-call HLE tier.)",
            file));
    // [program] wins when both blocks are present. The pointer refers into root, so root must stay
    // alive and unchanged while p is in use.
    const toml::value* program = nullptr;
    if (has(root, "program"))
        program = &root.at("program");
    else if (has(root, "game"))
        program = &root.at("game");
    else
        fail(fmt::format("{}: missing [program] (or [game]) block", file));
    const toml::value& p = *program;

    c.name = get_str(p, "name");
    opt_str(p, "id", c.id);
    // Kept as written in the profile, because the output stem below is derived from this text and
    // not from the resolved rom_path. 'rom' wins over 'exe'.
    std::string rom_text;
    if (has(p, "rom"))
        rom_text = get_str(p, "rom");
    else if (has(p, "exe"))
        rom_text = get_str(p, "exe");
    else
        fail(fmt::format("{}: [program] missing 'rom' or 'exe' field", file));
    c.rom_path = resolve_bios_rom(host_resolve(c.project_root, rom_text));
    c.load_address = get_hex(p, "load_address", "program.load_address");
    // Without entry_pc, execution starts at the load address, so load_address must be read first.
    c.entry_pc = has(p, "entry_pc") ? get_hex(p, "entry_pc", "program.entry_pc") : c.load_address;
    c.text_size = get_hex(p, "text_size", "program.text_size");
    if (has(p, "image")) {
        const toml::value& img = p.at("image");
        opt_str(img, "sha256", c.image_sha256);
        opt_bool(img, "redistributable", c.image_redistributable);
    }

    if (!has(root, "recompiler")) fail(fmt::format("{}: missing [recompiler] block", file));
    const toml::value& r = root.at("recompiler");
    if (!has(r, "seeds")) fail(fmt::format("{}: [recompiler] missing 'seeds' field", file));
    c.seeds_path = host_resolve(c.project_root, get_str(r, "seeds"));
    c.out_dir = host_resolve(c.project_root, has(r, "out_dir") ? get_str(r, "out_dir") : std::string("generated"));
    opt_bool(r, "strict", c.strict);
    if (has(r, "out_stem")) {
        c.out_stem = get_str(r, "out_stem");
    } else {
        // Both separators are cut on any host: "roms/bios.bin" and "roms\bios.bin" each pass
        // "bios.bin" on. A text with no separator is passed whole.
        const std::size_t cut = rom_text.find_last_of("/\\");
        c.out_stem = derive_out_stem(cut == std::string::npos ? rom_text : rom_text.substr(cut + 1));
    }

    if (has(r, "bios_vectors")) {
        // Entries are appended in file order, with no check for duplicates; an empty array leaves
        // the vector empty. Without table_ram_addr that field stays 0.
        for (const toml::value& e : r.at("bios_vectors").as_array()) {
            BiosVectorTable v;
            v.ram_addr = get_hex(e, "ram_addr", "bios_vectors.ram_addr");
            v.index_reg = low32(e, "index_reg");
            v.table_rom_addr = get_hex(e, "table_rom_addr", "bios_vectors.table_rom_addr");
            v.table_count = low32(e, "table_count");
            if (has(e, "table_ram_addr")) v.table_ram_addr = get_hex(e, "table_ram_addr", "bios_vectors.table_ram_addr");
            c.bios_vectors.push_back(v);
        }
    }
    if (has(r, "bios_aliases")) {
        for (const toml::value& e : r.at("bios_aliases").as_array()) {
            BiosAlias a;
            a.ram_addr = get_hex(e, "ram_addr", "bios_aliases.ram_addr");
            a.target_key = get_hex(e, "target_key", "bios_aliases.target_key");
            c.bios_aliases.push_back(a);
        }
    }
    if (has(r, "address_model")) {
        const toml::value& am = r.at("address_model");
        // The mask is only checked, not stored. The one accepted value clears the top three
        // address bits, so 0x80031C10 and 0xA0031C10 both give 0x00031C10.
        if (has(am, "normalize_mask") &&
            get_hex(am, "normalize_mask", "address_model.normalize_mask") != 0x1FFFFFFFu)
            fail(fmt::format("{}: address_model.normalize_mask must be 0x1FFFFFFF", file));
        if (has(am, "copy")) {
            for (const toml::value& e : am.at("copy").as_array()) {
                BiosAddrCopy cp;
                cp.name = get_str(e, "name");
                cp.rom_lo = get_hex(e, "rom_lo", "address_model.copy.rom_lo");
                cp.rom_hi = get_hex(e, "rom_hi", "address_model.copy.rom_hi");
                cp.ram_lo = get_hex(e, "ram_lo", "address_model.copy.ram_lo");
                cp.runtime_base = get_hex(e, "runtime_base", "address_model.copy.runtime_base");
                const std::string key = get_str(e, "dispatch_key");
                opt_bool(e, "kernel_bless", cp.kernel_bless);
                // The spelling is checked before it is reduced to a bool, since the comparison
                // below would turn any other text into "rom".
                if (key != "ram" && key != "rom")
                    fail(fmt::format("{}: address_model.copy '{}': dispatch_key must be \"ram\" or \"rom\", got '{}'",
                                     file, cp.name, key));
                cp.dispatch_ram = key == "ram";
                c.address_copies.push_back(std::move(cp));
            }
        }
    }
    if (has(r, "install_slots")) {
        for (const toml::value& e : r.at("install_slots").as_array()) {
            BiosInstallSlot s;
            s.ram_addr = get_hex(e, "ram_addr", "install_slots.ram_addr");
            // An entry with only ram_addr keeps len 0x10 and resume jalr; a resume text that is
            // present but unknown is an error.
            if (has(e, "len")) s.len = get_hex(e, "len", "install_slots.len");
            if (has(e, "resume")) {
                const std::string resume = get_str(e, "resume");
                if (resume == "jalr")
                    s.resume = BiosSlotResume::jalr;
                else if (resume == "fallthrough")
                    s.resume = BiosSlotResume::fallthrough;
                else if (resume == "none")
                    s.resume = BiosSlotResume::none;
                else
                    fail(fmt::format(
                        "{}: install_slots 0x{:08X}: resume must be \"jalr\", \"fallthrough\" or \"none\", got '{}'",
                        file, s.ram_addr, resume));
            }
            c.install_slots.push_back(s);
        }
    }
    if (has(r, "runtime_exports")) {
        const toml::value& ex = r.at("runtime_exports");
        // The two exports are independent, so a profile may give either one alone. An absent one
        // stays 0, the same result as an explicit 0.
        if (has(ex, "shell_entry_phys"))
            c.shell_entry_phys = get_hex(ex, "shell_entry_phys", "runtime_exports.shell_entry_phys");
        if (has(ex, "deliver_event_ret"))
            c.deliver_event_ret = get_hex(ex, "deliver_event_ret", "runtime_exports.deliver_event_ret");
    }
    return c;
}

}  // namespace

BiosConfig load_bios_config(const std::filesystem::path& path) {
    // A relative path is taken against the current directory once, here; the reader then gets an
    // absolute path and keeps it as config_path.
    const std::filesystem::path abs = host_path_is_absolute(path) ? path : std::filesystem::absolute(path);
    return with_file_errors(abs.string(), [&] { return load_bios_config_unwrapped(abs); });
}

}  // namespace QuillomarV4
