/*
 * Builds the fibers on ucontext. A thread must first be converted, which gives its own stack a
 * record to be saved into; created fibers get a mapped stack and first run when switched to. The
 * thread-local t_current names the running fiber, and switching, fiber entry and deletion all rely
 * on it being right.
 */
#include "platform/fiber.h"

#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

struct PlatformFiber {
  ucontext_t context{};
  // The mapping holding the stack and its guard page; null for a converted thread.
  void* mapping = nullptr;
  size_t mapping_bytes = 0;
  PlatformFiberStart start = nullptr;
  void* parameter = nullptr;
};

namespace {

thread_local PlatformFiber* t_current = nullptr;
// A converted thread's own record, freed when the thread ends.
struct ConvertedThread {
  PlatformFiber* fiber = nullptr;
  ~ConvertedThread() { delete fiber; }
};
thread_local ConvertedThread t_converted;

constexpr size_t kMinimumStack = 64 * 1024;

// First code on a new fiber's stack. makecontext passes only int arguments portably, so the fiber
// finds its record through t_current, which platform_fiber_switch sets beforehand.
void fiber_entry() {
  PlatformFiber* self = t_current;
  self->start(self->parameter);
  // A fiber's routine has nowhere to return to: its caller must switch away.
  std::fputs("platform: a fiber's start routine returned\n", stderr);
  std::abort();
}

}  // namespace

PlatformFiber* platform_fiber_convert_thread() {
  if (t_current != nullptr) return t_current;
  // The context stays empty until the first switch away, when swapcontext saves the thread's state
  // into it.
  auto* fiber = new (std::nothrow) PlatformFiber();
  if (fiber == nullptr) return nullptr;
  t_current = fiber;
  t_converted.fiber = fiber;
  return fiber;
}

PlatformFiber* platform_fiber_current() { return t_current; }

PlatformFiber* platform_fiber_create(size_t stack_bytes, PlatformFiberStart start, void* parameter) {
  if (start == nullptr) return nullptr;
  const long page_result = sysconf(_SC_PAGESIZE);
  const size_t page = page_result > 0 ? static_cast<size_t>(page_result) : 4096;
  if (stack_bytes == 0) stack_bytes = kPlatformFiberDefaultStack;
  if (stack_bytes < kMinimumStack) stack_bytes = kMinimumStack;
  // Keeps the rounding and the added guard page from overflowing size_t.
  if (stack_bytes > SIZE_MAX / 2) return nullptr;
  // With 4096-byte pages, a request of 100000 becomes 102400, and the mapping 106496 with the
  // guard page.
  const size_t stack = (stack_bytes + page - 1) / page * page;
  const size_t mapping_bytes = stack + page;

  void* mapping = mmap(nullptr, mapping_bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
  if (mapping == MAP_FAILED) return nullptr;
  // The lowest page stays inaccessible so that an overflow faults instead of
  // overwriting whatever lies below.
  if (mprotect(mapping, page, PROT_NONE) != 0) {
    munmap(mapping, mapping_bytes);
    return nullptr;
  }
  auto* fiber = new (std::nothrow) PlatformFiber();
  if (fiber == nullptr || getcontext(&fiber->context) != 0) {
    delete fiber;
    munmap(mapping, mapping_bytes);
    return nullptr;
  }
  fiber->mapping = mapping;
  fiber->mapping_bytes = mapping_bytes;
  fiber->start = start;
  fiber->parameter = parameter;
  // The usable stack starts above the guard page, as stacks grow downwards.
  fiber->context.uc_stack.ss_sp = static_cast<char*>(mapping) + page;
  fiber->context.uc_stack.ss_size = stack;
  fiber->context.uc_link = nullptr;
  makecontext(&fiber->context, fiber_entry, 0);
  return fiber;
}

bool platform_fiber_switch(PlatformFiber* fiber) {
  PlatformFiber* from = t_current;
  if (from == nullptr || fiber == nullptr) return false;
  if (from == fiber) return true;
  // Must come before swapcontext, because a fiber on its first run reads it at once.
  t_current = fiber;
  if (swapcontext(&from->context, &fiber->context) != 0) {
    t_current = from;
    return false;
  }
  // Reached only when some fiber has switched back to this one, which may be much later; that
  // switch has already set t_current to it again.
  return true;
}

// Releases the stack without unwinding it, so destructors of objects still living there do not
// run.
bool platform_fiber_delete(PlatformFiber* fiber) {
  if (fiber == nullptr) return true;
  if (fiber == t_current) return false;
  if (fiber->mapping != nullptr) munmap(fiber->mapping, fiber->mapping_bytes);
  // Otherwise the thread's exit would free the same record again.
  if (fiber == t_converted.fiber) t_converted.fiber = nullptr;
  delete fiber;
  return true;
}
