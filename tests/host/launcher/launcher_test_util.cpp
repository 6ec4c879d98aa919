#include "launcher_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "host/common/child_program.h"
#include "platform/checksum.h"
#include "tests/common/process_folder.h"

namespace launcher_test {

fs::path work_folder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const fs::path p = test_folders::process_folder(ZENDREL_TEST_BINARY_DIR,
                                                   std::string(info->test_suite_name()) + "." + info->name());
    std::error_code ec;
    fs::remove_all(p, ec);
    fs::create_directories(p);
    return p;
}

std::string read_text(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

void write_text(const fs::path& p, const std::string& text) {
    if (p.has_parent_path()) fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

void write_bytes(const fs::path& p, const Bytes& bytes) {
    if (p.has_parent_path()) fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
}

Bytes game_text() {
    Bytes t(0x800);
    for (size_t i = 0; i < t.size(); ++i) t[i] = (unsigned char)((7 * i + 3) & 0xFF);
    return t;
}

Bytes psx_exe(const Bytes& text) {
    Bytes exe(2048 + text.size(), 0);
    const char magic[] = "PS-X EXE";
    std::copy(magic, magic + 8, exe.begin());
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) exe[at + i] = (unsigned char)(v >> (8 * i));
    };
    put(0x10, 0x80010000u);
    put(0x18, 0x80010000u);
    put(0x1C, (uint32_t)text.size());
    put(0x30, 0x801FFFF0u);
    for (size_t i = 0; i < text.size(); ++i) exe[2048 + i] = text[i];
    return exe;
}

Bytes image_with_crc(size_t size, uint32_t crc, unsigned char seed) {
    Bytes b(size);
    for (size_t i = 0; i < size; ++i) b[i] = (unsigned char)(seed + i * 13 + (i >> 9));
    // The reflected CRC table and the index of each entry by its top byte.
    uint32_t table[256];
    unsigned char by_top[256];
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
        by_top[c >> 24] = (unsigned char)i;
    }
    const uint32_t state = crc32_update(0xFFFFFFFFu, b.data(), size - 4);
    // Walk back from the wanted register through four bytes.
    uint32_t reg = crc ^ 0xFFFFFFFFu;
    for (int k = 0; k < 4; ++k) {
        const unsigned char idx = by_top[reg >> 24];
        reg = ((reg ^ table[idx]) << 8) | idx;
    }
    const uint32_t patch = reg ^ state;
    for (int k = 0; k < 4; ++k) b[size - 4 + k] = (unsigned char)(patch >> (8 * k));
    if (crc32_compute(b.data(), b.size()) != crc) throw std::runtime_error("CRC forging failed");
    return b;
}


fs::path make_iso(const fs::path& folder, const std::string& name, const std::map<std::string, Bytes>& files) {
    const fs::path content = folder / (name + "_content");
    fs::create_directories(content);
    for (const auto& [file, bytes] : files) write_bytes(content / file, bytes);
    const fs::path iso = folder / (name + ".iso");
    std::string out;
    if (host_test::run_child("/usr/bin/xorriso", {"-as", "mkisofs", "-quiet", "-V", "ZTEST", "-o", iso.string(), content.string()},
                  folder, &out) != 0)
        throw std::runtime_error("xorriso failed: " + out);
    return iso;
}

fs::path make_bin_cue(const fs::path& iso, const fs::path& cue) {
    std::string out;
    if (host_test::run_child(ZENDREL_MKDISC, {cue.string(), "mode2:" + iso.string()}, cue.parent_path(), &out) != 0)
        throw std::runtime_error("mkdisc failed: " + out);
    return cue;
}

RunResult run_probe(const fs::path& folder, const std::vector<std::string>& args,
                    std::vector<std::pair<std::string, std::string>> env) {
    const fs::path exe = folder / "zendrel";
    if (!fs::exists(exe)) fs::create_hard_link(LAUNCHER_PROBE, exe);
    env.emplace_back("SDL_VIDEODRIVER", "dummy");
    env.emplace_back("SDL_AUDIODRIVER", "dummy");
    // Windowed runs present through the software renderer: SDL's dummy video
    // driver has no OpenGL windows.
    std::vector<std::string> full_args = args;
    if (std::find(args.begin(), args.end(), "--renderer") == args.end()) {
        full_args.push_back("--renderer");
        full_args.push_back("software");
    }
    RunResult r;
    r.exit_code = host_test::run_child(exe.string(), full_args, folder, &r.output, env);
    r.boxes = read_text(folder / "boxes.txt");
    std::error_code ec;
    fs::remove(folder / "boxes.txt", ec);
    return r;
}

void make_toolchain(const fs::path& root, const std::string& behaviour, bool with_tcc) {
    const fs::path dir = root / "overlay_toolchain";
    write_text(dir / "bios_module_build.py", "# build script\n");
    write_text(dir / "quillomar-bios", "translator\n");
    if (with_tcc) write_text(dir / "tcc" / "tcc", "tcc\n");
    std::string sh = "#!/bin/sh\nprintf '%s|' \"$@\" >> \"" + (root / "builds.txt").string() +
                     "\"\necho >> \"" + (root / "builds.txt").string() + "\"\n";
    if (behaviour == "hang") sh += "exec sleep 60\n";
    if (behaviour == "fail") sh += "echo 'emit: broken'\nexit 3\n";
    if (behaviour == "silent") sh += "exit 0\n";
    // One line of 2000 characters: "compile:", 1015 x, a D, then "emit:" and y up to 2000.
    if (behaviour == "long")
        sh += "printf 'compile:%s' \"$(printf '%1015s' '' | tr ' ' x)\"\nprintf D\n"
              "printf 'emit:%s\\n' \"$(printf '%971s' '' | tr ' ' y)\"\nexit 3\n";
    sh += "echo '  dump: reading the image'\necho 'emit: units'\necho 'opcode 0x2F note'\n"
          "echo '  compile: 12 files'\necho 'self-check: ok'\n"
          "while [ $# -gt 0 ]; do if [ \"$1\" = --out ]; then out=\"$2\"; fi; shift; done\n"
          "cp '" FAKE_MODULE_GOOD "' \"$out\" || exit 4\necho PSX_BIOS_MODULE_PUBLISHED\n";
    write_text(dir / "python" / "python", sh);
    fs::permissions(dir / "python" / "python", fs::perms::owner_all);
}

size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

void copy_program_folder(const fs::path& build, const fs::path& binary, const fs::path& to) {
    fs::create_directories(to / "bios");
    fs::copy_file(binary, to / "zendrel");
    fs::copy_file(build / "bios" / "openbios.bin", to / "bios" / "openbios.bin");
    fs::copy(build / "assets", to / "assets", fs::copy_options::recursive);
    fs::copy_file(build / "game.toml", to / "game.toml");
    // The description's folder marker.
    fs::create_directories(to / "licenses");
    fs::copy_file(build / "licenses" / "quillomar-LICENSE", to / "licenses" / "quillomar-LICENSE");
}

}  // namespace launcher_test
