// Bounded text writer for the JSON reports of the diagnostics: never writes
// past the caller's buffer and always leaves it terminated.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>

struct PsxBoundedText {
    char* buf;
    size_t size;
    size_t n = 0;
    void put(const char* fmt, ...) __attribute__((format(printf, 2, 3))) {
        if (!buf || size == 0 || n + 1 >= size) return;
        va_list ap;
        va_start(ap, fmt);
        int w = std::vsnprintf(buf + n, size - n, fmt, ap);
        va_end(ap);
        if (w < 0) return;
        n += (size_t)w < size - n ? (size_t)w : size - n - 1;
    }
    size_t room() const { return size > n ? size - n : 0; }
};
