// A temporary overlay cache for the loader's tests: modules are C files built
// at test time with gcc or tcc, their manifests carry CRCs of guest RAM, and
// they are published through the loader's own prepare/commit path.
#pragma once

#include <string>
#include <vector>

#include "guest_machine.h"
#include "tests/common/own_process.h"
#include "overlay/overlay_internal.h"
#include "overlay/overlay_loader.h"

namespace overlay_test {

constexpr u32 kRoutine = 0x800A0000u;
// v0 = a0 * 3 + a1 (sll v0,a0,1 / addu v0,v0,a0 / jr ra / addu v0,v0,a1).
inline const std::vector<u32> kRoutineWords = {0x00041040u, 0x00441021u, 0x03E00008u, 0x00451021u};
constexpr const char* kGame = "GAME01";
constexpr u32 kHash = 0x12345678u;

struct ModuleSpec {
    std::vector<u32> entries{kRoutine};  // one compiled function each: v0 = a0 * 3 + a1, return to ra
    std::vector<u32> not_exported;       // entries whose func_ export is left out
    bool has_abi = true;
    u32 abi = 0x0002001Eu;
    bool has_init = true, has_flush = true;
    bool has_pair = false;
    u64 pair = 0;
    std::string marker;       // the module's constructor creates this file
    bool bad_entry = false;   // the function reports a bad entry instead of running
    bool self_write = false;  // the function stores into its own first word
    std::string body;         // replaces the computation of v0 (C statements on ctx)
};

std::string module_source(const ModuleSpec& spec);

// The loader, the capture store and the background compiler come up once a
// process and keep their modules, tables, counters and back-off for its life:
// a case that reads them from their start runs in a process of its own.
using test_process::in_own_process;

struct ManifestRange {
    u32 start, length;
};
struct ManifestFunction {
    u32 entry;
    std::vector<ManifestRange> ranges;
};
// A manifest whose CRCs are computed from guest RAM now.
std::string manifest_for(const std::vector<ManifestFunction>& functions, const std::string& head = "");
u32 ram_crc(const std::vector<ManifestRange>& ranges);

class OverlayCache : public guest_machine::GuestMachine {
protected:
    void SetUp() override;
    void TearDown() override;

    // The tier folder (created), e.g. tier "gcc", sub "" or "/seg-kuseg".
    std::string tier_dir(const char* tier = "gcc", const std::string& sub = "") const;
    // Builds `so` from the module description with gcc or tcc; the manifest beside it.
    void build(const std::string& so, const ModuleSpec& spec, const std::string& manifest, bool tcc = false);
    void write_file(const std::string& path, const std::string& text) const;
    // Initialises the loader on this cache.
    void init();
    // prepare + commit of the real publication path; the commit's result (or -100 when prepare refused).
    int publish(const std::string& so);
    // Runs init + publish in a child process (so that this process's loader
    // starts fresh); true when the child's commit registered candidates.
    bool publish_in_child(const std::string& so);
    // Puts the routine into RAM and dispatches a call to it with a0, a1.
    int call(u32 address, u32 a0, u32 a1, u32* v0);
    void put_routine(u32 address = kRoutine, const std::vector<u32>& words = kRoutineWords);
    OverlayDispatchCounters counters() const;
    // The routine in RAM, a module of it built from `spec` into the gcc tier,
    // the loader initialised and the module published: the commit's result.
    int publish_routine_module(const ModuleSpec& spec = {});

    std::string root;
};

}  // namespace overlay_test
