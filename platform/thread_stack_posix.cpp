/*
 * Takes the stack's bounds from pthread attributes and the current position from a frame address.
 */
#include "platform/thread_stack.h"

#include <pthread.h>

namespace {

uintptr_t read_stack_base() {
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0) return 0;
    void* addr = nullptr;
    size_t size = 0;
    const int rc = pthread_attr_getstack(&attr, &addr, &size);
    pthread_attr_destroy(&attr);
    if (rc != 0 || !addr) return 0;
    // pthreads reports the lowest address: 0x1000 with size 0x800 gives 0x1800.
    return reinterpret_cast<uintptr_t>(addr) + size;
}

}  // namespace

uintptr_t platform_main_thread_stack_base() {
    // Initialised once, so a failed first read stays 0.
    static const uintptr_t base = read_stack_base();
    return base;
}

__attribute__((noinline)) uintptr_t platform_current_stack_position() {
    return reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
}
