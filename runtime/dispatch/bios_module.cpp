// Building and loading BIOS modules. The toolchain runs as one child process
// started from an absolute program path with an argument vector (no shell);
// its output is echoed to the log and turned into progress. A build has a time
// limit, after which the child's whole process group is ended. A built module
// is recorded by its SHA-256 in a side file; a cached module loads only when
// it still matches, else it is deleted and rebuilt.
#include "runtime/dispatch/bios_module.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/checksum.h"
#include "platform/library.h"
#include "platform/process.h"

namespace {

// Format and flavour are both part of the cache path, so raising either one makes older modules
// miss and be built anew. The flavour is also passed to the build script.
constexpr uint32_t kModuleFormat = 2;
constexpr uint32_t kFlavour = 2;
constexpr uint32_t kMaxIdentitySize = 0x800000u;

// psx_bios_module_last_message hands out this very buffer, so the text behind its pointer changes
// with the next note.
char s_last_msg[512];
// During a build this callback is run on the thread that reads the child's output, not on the
// thread that asked for the module.
PsxBiosModuleProgressFn s_progress_fn = nullptr;
void* s_progress_ctx = nullptr;
uint32_t s_build_limit_ms = 15u * 60u * 1000u;
uint32_t s_quiet_note_ms = 15u * 1000u;

void note(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The log line is printed from the stored message, so a text beyond 511 characters is cut in both
// places.
void note(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(s_last_msg, sizeof s_last_msg, format, ap);
    va_end(ap);
    std::printf("psx_bios_module: %s\n", s_last_msg);
    std::fflush(stdout);
}

void set_error(char* error, uint32_t size, const std::string& text) {
    // A caller that wants no error text passes null or a size of 0; longer texts are cut to fit
    // and still terminated.
    if (!error || size == 0) return;
    std::snprintf(error, size, "%s", text.c_str());
}

bool file_exists(const std::string& path) {
    struct stat st {};
    // Follows symbolic links and accepts only regular files, so a directory of the same name
    // counts as missing.
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Size and CRC-32 of a file of 1 byte to 8 MiB, read in pieces.
bool read_identity(const char* path, uint32_t* size, uint32_t* crc) {
    if (!path) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    // A failed tellg gives -1 and is refused here together with an empty file. The two results are
    // written only after the whole file has been read.
    if (length <= 0 || length > (std::streamoff)kMaxIdentitySize) return false;
    in.seekg(0);
    // The running CRC starts with all bits set and is carried from piece to piece; only the
    // finished value is inverted, so the piece size has no effect on the result.
    uint32_t c = 0xFFFFFFFFu;
    std::vector<char> buffer(65536);
    std::streamoff left = length;
    while (left > 0) {
        const std::streamsize n = (std::streamsize)std::min<std::streamoff>(left, (std::streamoff)buffer.size());
        if (!in.read(buffer.data(), n)) return false;
        c = crc32_update(c, buffer.data(), (size_t)n);
        left -= n;
    }
    *size = (uint32_t)length;
    *crc = c ^ 0xFFFFFFFFu;
    return true;
}

const PsxKnownBiosImage* known_image(uint32_t crc, uint32_t size) {
    if (size != 0x80000u) return nullptr;
    for (const PsxKnownBiosImage& k : psx_known_bios_images)
        if (k.crc32 == crc && k.size == size) return &k;
    return nullptr;
}

// Paths of one toolchain directory. gcc stays empty unless compiler.txt names a usable compiler,
// and use_gcc follows from that.
struct BiosToolchain {
    std::string dir, interpreter, script, translator, tcc, gcc;
    bool has_tcc = false;
    bool use_gcc = false;
};

// False means no build is possible, and *t may then be partly filled; it may be used only after a
// true result.
bool probe_toolchain(const char* root, BiosToolchain* t) {
    *t = BiosToolchain{};
    if (!root || !root[0]) return false;
    t->dir = std::string(root) + "/overlay_toolchain";
    t->interpreter = t->dir + "/python/python";
    t->script = t->dir + "/bios_module_build.py";
    t->translator = t->dir + "/quillomar-bios";
    t->tcc = t->dir + "/tcc/tcc";
    // Every program the build runs is named by an absolute path.
    if (t->dir[0] != '/') return false;
    if (!file_exists(t->interpreter) || !file_exists(t->script) || !file_exists(t->translator)) return false;
    // A missing tcc is no failure yet, because compiler.txt may still name another compiler.
    t->has_tcc = file_exists(t->tcc);
    // The file is optional. Its first line alone counts, up to 1099 characters, with trailing
    // spaces and carriage returns removed.
    std::ifstream in(t->dir + "/compiler.txt", std::ios::binary);
    if (in) {
        std::string line;
        char c;
        while (in.get(c) && c != '\n' && line.size() < 1099) line.push_back(c);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\n')) line.pop_back();
        // A relative path or one without a file behind it is ignored, which leaves the choice to
        // the bundled tcc.
        if (!line.empty() && line[0] == '/' && file_exists(line)) t->gcc = line;
    }
    // A compiler is the one compiler.txt names or the bundled tcc; a bare
    // name found on the search path is never run.
    t->use_gcc = !t->gcc.empty();
    return t->use_gcc || t->has_tcc;
}

// Creates the directories above the last component: for /a/b/c.so it makes /a and then /a/b.
// Failures aren't reported here; they show up when the builder can't write its module.
void mkdirs(const std::string& path) {
    if (path.size() >= 1200) return;
    // Starting at 1 skips the leading slash, which would give an empty prefix.
    for (size_t i = 1; i < path.size(); ++i) {
        if (path[i] != '/' && path[i] != '\\') continue;
        const std::string prefix = path.substr(0, i);
        if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) continue;
    }
}

// Gives 64 lower-case digits, the byte 0xA5 becoming "a5", or an empty string when the file can't
// be hashed.
std::string sha256_hex_of_file(const std::string& path) {
    uint8_t digest[32];
    if (psx_sha256_file(path.c_str(), digest) != 0) return {};
    static const char* hex = "0123456789abcdef";
    std::string s;
    for (uint8_t b : digest) {
        s.push_back(hex[b >> 4]);
        s.push_back(hex[b & 15]);
    }
    return s;
}

std::string side_file(const std::string& module) { return module + ".sha256"; }

// Call this only once the module is completely written. The digest and a newline are stored
// atomically, so a reader never meets half a digest.
bool record_module_hash(const std::string& module) {
    const std::string hex = sha256_hex_of_file(module);
    if (hex.empty()) return false;
    const std::string text = hex + "\n";
    return platform_write_file_atomically(side_file(module), text.data(), text.size());
}

// Empty when the module matches its recorded digest, else why not.
std::string module_hash_mismatch(const std::string& module) {
    std::ifstream in(side_file(module), std::ios::binary);
    std::string recorded;
    if (!in || !std::getline(in, recorded) || recorded.size() != 64) return "no recorded SHA-256";
    // If the module can't be read this is empty, which can't equal the 64 recorded characters, so
    // the module is reported as a mismatch.
    const std::string actual = sha256_hex_of_file(module);
    if (actual != recorded) return "SHA-256 " + actual + " != recorded " + recorded;
    return {};
}

// Cuts the toolchain's output into lines for the progress report.
struct LineCutter {
    // Holds 1023 characters and the terminator.
    char line[1024];
    size_t length = 0;
    void feed(const char* data, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            const char c = data[i];
            if (c == '\n') {
                flush();
                continue;
            }
            if (length == sizeof line - 1) {
                // A full line is reported as it stands; this character is dropped.
                flush();
                continue;
            }
            line[length++] = c;
        }
    }
    void flush() {
        line[length] = '\0';
        psx_bios_module_report_line(line);
        length = 0;
    }
    void finish() {
        // Output that ends without a newline still reaches the progress report; an empty rest
        // doesn't.
        if (length > 0) flush();
    }
};

// Runs the toolchain: -1 (0xFFFFFFFF) when it cannot start, -2 when it ran
// past the limit and was ended, else its exit code.
int run_command(const std::string& program, const std::vector<std::string>& args) {
    PlatformProcessOptions o;
    o.program = program;
    o.arguments = args;
    o.capture_output = true;
    o.capture_errors_too = true;
    o.lower_priority = true;
    std::string error;
    PlatformProcess* child = platform_process_start(o, &error);
    if (!child) {
        note("cannot start the BIOS toolchain: %s", error.c_str());
        return -1;
    }
    std::atomic<uint64_t> bytes_seen{0};
    // The output is drained on its own thread while this one waits with a time limit. Without a
    // reader, a child that fills the pipe would block and never exit.
    std::thread reader([child, &bytes_seen] {
        LineCutter cutter;
        char chunk[511];
        long n;
        while ((n = platform_process_read(child, chunk, sizeof chunk)) > 0) {
            std::fwrite(chunk, 1, (size_t)n, stdout);
            cutter.feed(chunk, (size_t)n);
            // Atomic because the waiting thread compares this count to tell a silent child from a
            // busy one.
            bytes_seen += (uint64_t)n;
        }
        cutter.finish();
        std::fflush(stdout);
    });
    int code = -1;
    uint32_t waited = 0;
    uint64_t seen_at_last_check = 0;
    bool timed_out = false;
    for (;;) {
        // The subtraction can't wrap, since the loop ends once waited reaches the limit. With a
        // limit of 20000 ms and a quiet interval of 15000 ms the slices are 15000 and 5000.
        const uint32_t slice = std::min(s_quiet_note_ms, s_build_limit_ms - waited);
        const PlatformWaitResult r = platform_process_wait_for(child, slice, &code);
        if (r == PlatformWaitResult::exited) break;
        if (r == PlatformWaitResult::failed) {
            code = -1;
            break;
        }
        waited += slice;
        if (waited >= s_build_limit_ms) {
            // The wait after the kill collects the ended child. The exit code it stores is not
            // used, as timed_out decides the return value.
            platform_process_kill(child);
            platform_process_wait(child, &code);
            timed_out = true;
            break;
        }
        const uint64_t seen = bytes_seen.load();
        // The note appears only when a whole slice brought no new output, so a talkative build
        // isn't interrupted by it.
        if (seen == seen_at_last_check) {
            std::printf("psx_bios_module: still building (%u s so far)\n", waited / 1000u);
            std::fflush(stdout);
        }
        seen_at_last_check = seen;
    }
    // The reader uses child until its read reports the end, so it must be joined before the handle
    // is closed.
    reader.join();
    platform_process_close(child);
    std::fflush(stdout);
    return timed_out ? -2 : code;
}

bool build_module(const BiosToolchain& t, const char* bios_file, const char* id, const std::string& out,
                  char* error, uint32_t error_size) {
    const char* compiler = t.use_gcc ? "gcc" : "tcc";
    // Every value is an element of its own, so paths with spaces reach the script whole and need
    // no quoting.
    std::vector<std::string> args = {t.script,         "--dump",     bios_file,    "--toolchain", t.dir,
                                     "--stem",         id,           "--out",      out,           "--flavor",
                                     std::to_string(kFlavour),       "--arch-abi", PSX_BIOS_MODULE_ARCH,
                                     "--compiler",     compiler};
    // The same bound as the command line it stands for.
    size_t length = t.interpreter.size() + 2;
    for (const std::string& a : args) length += a.size() + 3;
    if (length > 6142) {
        set_error(error, error_size, "build command too long");
        return false;
    }
    if (t.use_gcc) {
        args.push_back("--gcc");
        args.push_back(t.gcc);
    } else {
        args.push_back("--tcc");
        args.push_back(t.tcc);
    }
    note("building %s backend from %s with %s (one-time; this can take a while)", id, bios_file, compiler);
    if (s_progress_fn) s_progress_fn(s_progress_ctx, 0.02f, "Starting the BIOS build\xE2\x80\xA6");
    std::string line = t.interpreter;
    // The joined line is for the log only; the child is started from the vector.
    for (const std::string& a : args) line += " " + a;
    std::printf("psx_bios_module: %s\n", line.c_str());
    std::fflush(stdout);
    const int code = run_command(t.interpreter, args);
    if (code == -2) {
        char text[160];
        std::snprintf(text, sizeof text, "the BIOS build ran longer than its limit of %u s and was stopped",
                      s_build_limit_ms / 1000u);
        set_error(error, error_size, text);
        return false;
    }
    if (code != 0) {
        char text[96];
        std::snprintf(text, sizeof text, "bios_module_build.py exited %d (see log above)", code);
        set_error(error, error_size, text);
        return false;
    }
    // An exit code of 0 isn't enough: the module must exist at the path the cache will look up.
    if (!file_exists(out)) {
        set_error(error, error_size, "builder reported success but wrote no module");
        return false;
    }
    // Without the side file the next acquire would find no digest, reject the module and build it
    // again, so a failure to record counts as a failed build.
    if (!record_module_hash(out)) {
        set_error(error, error_size, "cannot record the module's SHA-256");
        return false;
    }
    return true;
}

// The library lookup returns untyped addresses, so the compiler can't check these signatures
// against the module's exports; they must be changed on both sides together.
typedef uint32_t (*AbiFn)();
typedef int (*InitFn)(const void* const* services, const PsxBiosModuleCallbacks* callbacks);
typedef const PsxBiosBackend* (*BackendFn)();

}  // namespace

// Returns the label for display, not the id that cache paths are made from, and null for an
// unknown image.
const char* psx_bios_module_known_id(uint32_t crc32, uint32_t size) {
    const PsxKnownBiosImage* k = known_image(crc32, size);
    return k ? k->label : nullptr;
}

int psx_bios_module_cache_path(const char* root, const char* id, uint32_t crc32, char* buffer, uint32_t size) {
    if (!root || !root[0] || !id || !id[0] || !crc32 || !buffer || size == 0) return 0;
    // The architecture, format, codegen hash, flavour and image CRC all enter the path, so modules
    // that differ in one of them never share a file. Id SCPH5501 with its CRC ends in
    // SCPH5501_8D8CB7E4.so.
    const int n = std::snprintf(buffer, size, "%s/cache/bios/%s/bm%u_%08x_f%u/%s_%08X.so", root, PSX_BIOS_MODULE_ARCH,
                                kModuleFormat, PSX_BIOS_MODULE_CODEGEN_HASH, kFlavour, id, crc32);
    // snprintf reports the length it needed, so a path that was cut is refused; a 1400-byte buffer
    // takes at most 1399 characters.
    return n >= 1 && (uint32_t)n <= size - 1 ? 1 : 0;
}

// Only looks for the file. The digest and the module's tags are checked by
// psx_bios_module_acquire, which may still reject and rebuild it.
int psx_bios_module_is_cached(const char* bios_file, const char* root) {
    uint32_t size = 0, crc = 0;
    if (!read_identity(bios_file, &size, &crc)) return 0;
    const PsxKnownBiosImage* k = known_image(crc, size);
    if (!k) return 0;
    char path[1400];
    return psx_bios_module_cache_path(root, k->id, crc, path, sizeof path) && file_exists(path) ? 1 : 0;
}

// Tests two of the conditions psx_bios_module_acquire needs for a build, without looking at an
// image or starting anything.
int psx_bios_module_supported(const char* root) {
    BiosToolchain t;
    return psx_bios_bundled() != nullptr && probe_toolchain(root, &t) ? 1 : 0;
}

void psx_bios_module_set_progress(PsxBiosModuleProgressFn callback, void* context) {
    // Set these while no build is running: the reader thread uses both without a lock.
    s_progress_fn = callback;
    s_progress_ctx = context;
}

const char* psx_bios_module_last_message(void) { return s_last_msg; }

void psx_bios_module_set_build_limit(uint32_t milliseconds, uint32_t quiet_note_milliseconds) {
    // Zero becomes 1 ms. A quiet interval of 0 would give empty slices, the waited time would
    // never grow and the limit would never be reached.
    s_build_limit_ms = milliseconds ? milliseconds : 1;
    s_quiet_note_ms = quiet_note_milliseconds ? quiet_note_milliseconds : 1;
}

// Returns the fraction of the recognised step, or -1 for other lines. Unrecognised lines still go
// to the callback, with -1 as their fraction.
float psx_bios_module_report_line(const char* raw) {
    while (*raw == ' ') ++raw;
    // Blank lines and those with this opcode text are left out of the report altogether.
    if (!*raw || std::strstr(raw, "opcode 0x2F")) return -1.0f;
    struct Kind {
        const char* prefix;
        float fraction;
        const char* text;
    };
    // A null text means the line itself is shown. "dump: x" is reported as 0.05 with its own
    // words, while a line starting with "emit:" gives 0.15 and the fixed sentence.
    static const Kind kinds[] = {
        {"dump:", 0.05f, nullptr},
        {"emit:", 0.15f, "Recompiling your BIOS image\xE2\x80\xA6"},
        {"compile:", 0.30f, "Compiling the BIOS backend (this is the long step)\xE2\x80\xA6"},
        {"self-check:", 0.90f, "Checking the built backend\xE2\x80\xA6"},
        {"PSX_BIOS_MODULE_PUBLISHED", 1.0f, "BIOS backend ready."},
    };
    float fraction = -1.0f;
    const char* fixed = nullptr;
    for (const Kind& k : kinds)
        if (std::strncmp(raw, k.prefix, std::strlen(k.prefix)) == 0) {
            fraction = k.fraction;
            fixed = k.text;
            break;
        }
    if (!s_progress_fn) return fraction;
    char text[200];
    std::snprintf(text, sizeof text, "%s", raw);
    // LineCutter removes only the newline, so a carriage return before it is trimmed here.
    size_t n = std::strlen(text);
    while (n > 0 && (text[n - 1] == '\r' || text[n - 1] == '\n')) text[--n] = '\0';
    s_progress_fn(s_progress_ctx, fraction, fixed ? fixed : text);
    return fraction;
}

const PsxBiosBackend* psx_bios_module_load(const char* path, char* error, uint32_t error_size) {
    if (!path || !file_exists(path)) {
        set_error(error, error_size, "module file missing");
        return nullptr;
    }
    PlatformLibrary* lib = platform_library_open(path);
    if (!lib) {
        set_error(error, error_size, "LoadLibrary failed (" + platform_library_error() + ")");
        return nullptr;
    }
    // Every refusal after the open goes through here, so the library is closed again. The text is
    // a host string and outlives the close.
    auto fail = [&](const std::string& text) -> const PsxBiosBackend* {
        platform_library_close(lib);
        set_error(error, error_size, text);
        return nullptr;
    };
    const auto abi = reinterpret_cast<AbiFn>(platform_library_symbol(lib, "psx_bios_module_abi"));
    const auto hash = reinterpret_cast<AbiFn>(platform_library_symbol(lib, "psx_bios_module_codegen_hash"));
    const auto init = reinterpret_cast<InitFn>(platform_library_symbol(lib, "psx_bios_module_init"));
    const auto backend_fn = reinterpret_cast<BackendFn>(platform_library_symbol(lib, "psx_bios_module_backend"));
    // All four exports must be found before the first one is called.
    if (!abi || !hash || !init || !backend_fn) return fail("not a BIOS module (exports missing)");
    char text[96];
    // The two tags are compared before init, because init hands over tables of callbacks that both
    // sides must lay out alike.
    if (abi() != PSX_BIOS_MODULE_ABI) {
        std::snprintf(text, sizeof text, "ABI tag %08x != host %08x", abi(), PSX_BIOS_MODULE_ABI);
        return fail(text);
    }
    if (hash() != PSX_BIOS_MODULE_CODEGEN_HASH) {
        std::snprintf(text, sizeof text, "codegen hash %08x != host %08x", hash(), PSX_BIOS_MODULE_CODEGEN_HASH);
        return fail(text);
    }
    PsxBiosModuleCallbacks callbacks;
    psx_bios_module_fill_callbacks(&callbacks);
    if (init(overlay_port_loader_callbacks(), &callbacks) == 0) return fail("module init refused the callback tables");
    const PsxBiosBackend* b = backend_fn();
    // The descriptor is asked for only after init has accepted the tables. These pointers are
    // checked before registration because later code follows them without a test, as the note
    // below does with image.
    if (!b || !b->image || !b->dispatch || !b->dispatch_call) return fail("module descriptor incomplete");
    // Registering is the last step that can fail. Once it succeeds the registry points into the
    // library, so closing it from then on would leave a dangling entry.
    if (!psx_bios_register(b)) return fail("backend registry full");
    note("loaded %s (%s, CRC %08X)", path, b->image->image_id ? b->image->image_id : "?", b->image->crc32);
    return b;  // a registered module stays loaded for the rest of the run
}

// Tries the cheapest source first: a registered backend, then the cached module, then a build.
// Null comes with a reason in error, and a returned backend is registered.
const PsxBiosBackend* psx_bios_module_acquire(const char* bios_file, const char* root, int build_allowed,
                                              char* error, uint32_t error_size) {
    if (!psx_bios_bundled()) {
        set_error(error, error_size, "no bundled backend (setup host)");
        return nullptr;
    }
    uint32_t size = 0, crc = 0;
    if (!read_identity(bios_file, &size, &crc)) {
        set_error(error, error_size, "cannot read the BIOS file");
        return nullptr;
    }
    const PsxKnownBiosImage* k = known_image(crc, size);
    if (!k) {
        set_error(error, error_size, "no shipped profile matches this image (size/CRC)");
        return nullptr;
    }
    // A backend already registered for this image is returned as it is, so repeated calls neither
    // open the module again nor take another registry slot.
    for (uint32_t i = 0; i < psx_bios_registry_count; ++i) {
        const PsxBiosBackend* b = psx_bios_registry[i];
        if (b && b->image && b->image->crc32 == crc && b->image->size == 0x80000u) return b;
    }
    char path[1400];
    if (!root || !psx_bios_module_cache_path(root, k->id, crc, path, sizeof path)) {
        set_error(error, error_size, "cache path too long");
        return nullptr;
    }
    if (file_exists(path)) {
        char load_error[256] = "";
        // The digest is compared before the open, since opening a library can already run code
        // from it.
        const std::string mismatch = module_hash_mismatch(path);
        const PsxBiosBackend* b = nullptr;
        if (mismatch.empty()) b = psx_bios_module_load(path, load_error, sizeof load_error);
        else std::snprintf(load_error, sizeof load_error, "%s", mismatch.c_str());
        if (b) return b;
        note("cached module %s rejected: %s (rebuilding)", path, load_error);
        // Module and side file go together, so an old digest can't be paired with the module built
        // next.
        std::remove(path);
        std::remove(side_file(path).c_str());
    }
    // This is also the answer when a cached module has just been rejected and removed.
    if (!build_allowed) {
        set_error(error, error_size, "not built yet");
        return nullptr;
    }
    BiosToolchain t;
    if (!probe_toolchain(root, &t)) {
        set_error(error, error_size, "no overlay toolchain beside the executable (or no compiler)");
        return nullptr;
    }
    const std::string out(path);
    // Takes the module's full path and creates only the directories above it.
    mkdirs(out);
    if (!build_module(t, bios_file, k->id, out, error, error_size)) return nullptr;
    char load_error[256] = "";
    // The new module passes the same tag and descriptor checks as a cached one. If it is refused
    // the file stays in place, and the next call examines it as a cached module.
    const PsxBiosBackend* b = psx_bios_module_load(path, load_error, sizeof load_error);
    if (!b) {
        set_error(error, error_size, std::string("freshly built module rejected: ") + load_error);
        return nullptr;
    }
    return b;
}
