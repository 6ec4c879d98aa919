#include "overlay_env.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/checksum.h"
#include "platform/process.h"
#include "runtime/memory/memory.h"

namespace overlay_test {

namespace {

void mkdirs(const std::string& path) {
    for (size_t i = 1; i <= path.size(); ++i)
        if (i == path.size() || path[i] == '/') mkdir(path.substr(0, i).c_str(), 0700);
}

std::string hex8(u32 v) {
    char b[16];
    std::snprintf(b, sizeof b, "%08X", v);
    return b;
}

}  // namespace

std::string module_source(const ModuleSpec& s) {
    std::string c = "#include <stdint.h>\n#include <stdio.h>\n#include \"psx_overlay_module.h\"\n";
    c += "static const void* const* cb;\n";
    if (!s.marker.empty())
        c += "__attribute__((constructor)) static void mark(void) { FILE* f = fopen(\"" + s.marker +
             "\", \"w\"); if (f) fclose(f); }\n";
    if (s.has_abi) c += "uint32_t overlay_abi(void) { return " + std::to_string(s.abi) + "u; }\n";
    if (s.has_pair) c += "uint64_t overlay_pair_id(void) { return " + std::to_string(s.pair) + "ull; }\n";
    if (s.has_init) c += "void overlay_init(const void* const* t) { cb = t; }\n";
    if (s.has_flush) c += "void overlay_flush_cycles(void) {}\n";
    for (u32 e : s.entries) {
        bool skip = false;
        for (u32 n : s.not_exported) skip |= n == e;
        if (skip) continue;
        c += "void func_" + hex8(e) + "(PsxOverlayCpu* ctx) {\n";
        if (s.bad_entry) {
            c += "  ((PsxOverlayBadEntryFn)cb[PSX_OVL_NATIVE_BAD_ENTRY])(ctx, 1u, ctx->pc); return;\n";
        } else {
            c += "  ((PsxOverlayChargeFn)cb[PSX_OVL_CPU_CHARGE])(4u);\n";
            if (s.self_write) c += "  ctx->write32(0x" + hex8(e) + "u, ctx->read32(0x" + hex8(e) + "u));\n";
            c += s.body.empty() ? "  ctx->gpr[2] = ctx->gpr[4] * 3u + ctx->gpr[5];\n" : "  " + s.body + "\n";
            c += "  ctx->pc = ctx->gpr[31];\n";
        }
        c += "}\n";
    }
    return c;
}

u32 ram_crc(const std::vector<ManifestRange>& ranges) {
    u32 c = 0xFFFFFFFFu;
    for (const ManifestRange& r : ranges) c = crc32_update(c, g_psx_ram + (r.start & 0x1FFFFFu), r.length);
    return ~c;
}

std::string manifest_for(const std::vector<ManifestFunction>& functions, const std::string& head) {
    std::string m = head;
    for (const ManifestFunction& f : functions) {
        m += "F " + hex8(f.entry) + " " + hex8(ram_crc(f.ranges)) + "\n";
        for (const ManifestRange& r : f.ranges) m += "R " + hex8(r.start) + " " + hex8(r.length) + "\n";
    }
    return m;
}

void OverlayCache::SetUp() {
    GuestMachine::SetUp();
    char tmpl[] = "/tmp/overlay_cache_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root = tmpl;
}

void OverlayCache::TearDown() {
    if (!root.empty()) {
        PlatformProcessOptions o;
        o.program = "/bin/rm";
        o.arguments = {"-rf", root};
        if (PlatformProcess* p = platform_process_start(o, nullptr)) {
            int code = 0;
            platform_process_wait(p, &code);
            platform_process_close(p);
        }
    }
}

std::string OverlayCache::tier_dir(const char* tier, const std::string& sub) const {
    char cg[64];
    std::snprintf(cg, sizeof cg, "cg18_0bea7895_gc%08x_f2", kHash);
    const std::string d = root + "/" + kGame + "/" + tier + "/linux-x64/" + cg + sub;
    mkdirs(d);
    return d;
}

void OverlayCache::write_file(const std::string& path, const std::string& text) const {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << text;
}

void OverlayCache::build(const std::string& so, const ModuleSpec& spec, const std::string& manifest, bool tcc) {
    const std::string src = so + ".c";
    write_file(src, module_source(spec));
    PlatformProcessOptions o;
    o.program = tcc ? "/usr/bin/tcc" : "/usr/bin/gcc";
    o.arguments = {"-shared", "-fPIC", "-O1", "-I" ZENDREL_SOURCE_DIR "/overlay/include", "-o", so, src};
    if (tcc) o.arguments = {"-shared", "-I" ZENDREL_SOURCE_DIR "/overlay/include", "-o", so, src};
    std::string error;
    PlatformProcess* p = platform_process_start(o, &error);
    ASSERT_NE(p, nullptr) << error;
    int code = -1;
    const bool waited = platform_process_wait(p, &code);
    platform_process_close(p);
    ASSERT_TRUE(waited);
    ASSERT_EQ(code, 0) << o.program << " failed on " << src;
    unlink(src.c_str());
    write_file(ovl::manifest_path_of(so), manifest);
}

void OverlayCache::init() { overlay_loader_init(root.c_str(), kGame, kHash); }

int OverlayCache::publish(const std::string& so) {
    OverlayPreparedModule* p = overlay_loader_prepare_published(so.c_str());
    if (!p) return -100;
    return overlay_loader_commit_published(p);
}

int OverlayCache::publish_routine_module(const ModuleSpec& spec) {
    put_routine();
    const std::string so = tier_dir() + "/000A0000_00000000.so";
    build(so, spec, manifest_for({{kRoutine, {{kRoutine, 16}}}}));
    init();
    return publish(so);
}

bool OverlayCache::publish_in_child(const std::string& so) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        init();
        _exit(publish(so) > 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void OverlayCache::put_routine(u32 address, const std::vector<u32>& words) {
    for (size_t i = 0; i < words.size(); ++i) psx_write_word(address + 4 * (u32)i, words[i]);
}

int OverlayCache::call(u32 address, u32 a0, u32 a1, u32* v0) {
    ctx.gpr[4] = a0;
    ctx.gpr[5] = a1;
    ctx.gpr[2] = 0xDEADBEEFu;
    ctx.gpr[31] = 0x80001234u;
    ctx.pc = 0;
    const int r = overlay_loader_dispatch(&ctx, address);
    if (v0) *v0 = ctx.gpr[2];
    return r;
}

OverlayDispatchCounters OverlayCache::counters() const {
    OverlayDispatchCounters c{};
    overlay_loader_read_counters(&c);
    return c;
}

}  // namespace overlay_test
