// The disc-opens probe's log of file opens: the program's calls of open,
// openat and fopen (its own and the C++ library's, which this program's
// definitions stand in front of) are passed on to the C library, and each one
// that names a path containing ZTEST_OPEN_MATCH appends that path as a line to
// the file ZTEST_OPEN_LOG at once, so the log holds every open whatever way
// the process ends.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

using OpenFn = int (*)(const char*, int, ...);
using OpenatFn = int (*)(int, const char*, int, ...);
using FopenFn = FILE* (*)(const char*, const char*);

template <class Fn>
Fn next(const char* name) {
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

void note(const char* path) {
    static const char* match = std::getenv("ZTEST_OPEN_MATCH");
    static const char* log = std::getenv("ZTEST_OPEN_LOG");
    if (!path || !match || !*match || !log || !std::strstr(path, match)) return;
    static const OpenFn real_open = next<OpenFn>("open");
    const int fd = real_open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    const std::string line = std::string(path) + "\n";
    const ssize_t wrote = ::write(fd, line.data(), line.size());
    (void)wrote;
    ::close(fd);
}

int mode_of(int flags, va_list ap) { return (flags & (O_CREAT | O_TMPFILE)) ? va_arg(ap, int) : 0; }

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    const int mode = mode_of(flags, ap);
    va_end(ap);
    static const OpenFn real = next<OpenFn>("open");
    note(path);
    return real(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    const int mode = mode_of(flags, ap);
    va_end(ap);
    static const OpenFn real = next<OpenFn>("open64");
    note(path);
    return real(path, flags, mode);
}

int openat(int dir, const char* path, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    const int mode = mode_of(flags, ap);
    va_end(ap);
    static const OpenatFn real = next<OpenatFn>("openat");
    note(path);
    return real(dir, path, flags, mode);
}

int openat64(int dir, const char* path, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    const int mode = mode_of(flags, ap);
    va_end(ap);
    static const OpenatFn real = next<OpenatFn>("openat64");
    note(path);
    return real(dir, path, flags, mode);
}

FILE* fopen(const char* path, const char* how) {
    static const FopenFn real = next<FopenFn>("fopen");
    note(path);
    return real(path, how);
}

FILE* fopen64(const char* path, const char* how) {
    static const FopenFn real = next<FopenFn>("fopen64");
    note(path);
    return real(path, how);
}

}  // extern "C"
